/*
 * A coroutine places ready-made pickup carriers on the road, one attempt per cycle. MayPlace
 * applies the rules of the game mode, SpawnNewPickup picks a point and asks GetPooledbulllets for
 * a copy, and then the copy is placed, refilled with its coins and turned to suit its lane.
 * `lastspawn` ties these steps together: it indexes the templates, the copies and the coin lists
 * alike, so the three must keep the same order and length.
 */
#include "world/collectable_spawner.h"

#include <array>

#include "endless/car_controls.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"
#include "world/coin.h"
#include "world/move_object.h"

namespace rk {

namespace {

// Looks at the object's own switch, not its parents', and counts an empty reference as not active.
bool Active(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeSelf();
}

}  // namespace

void CollectableSpawener::Awake() {
  Instance = this;
  Transform* parent = container ? &container->transform() : nullptr;
  Collectables.reserve(CollectableTemplate.size());
  // Sized up front so that coins_[i] belongs to Collectables[i]. Inactive coins are included in
  // the search because the copy has just been switched off and its coins must still be found.
  coins_.resize(CollectableTemplate.size());
  for (size_t i = 0; i < CollectableTemplate.size(); ++i) {
    GameObject* copy = engine().Instantiate(CollectableTemplate[i], parent);
    copy->SetActive(false);
    copy->GetComponentsInChildren<Coin>(coins_[i], /*include_inactive=*/true);
    Collectables.emplace_back(copy);
  }
}

void CollectableSpawener::Start() {
  // Awake left this copy switched off, so it does not hold back the first cycle in MayPlace.
  if (!Collectables.empty()) lastspawnpickup = Collectables.front();
}

void CollectableSpawener::OnDestroy() {
  // Another spawner may have taken over the instance since; only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void CollectableSpawener::Spawning() {
  if (collectable && engine().scheduler().IsRunning(collectable)) return;
  collectable = StartCoroutine(SpawnLoop());
}

Routine CollectableSpawener::SpawnLoop() {
  co_await seconds(startSpawnWait);
  for (;;) {
    // A refused cycle is not made up for: the loop waits the full Spawnwait before it asks again.
    if (MayPlace()) SpawnNewPickup();
    co_await seconds(Spawnwait);  // a wait of 0 still lasts one frame
  }
}

bool CollectableSpawener::MayPlace() const {
  const int mode = ProgressPrefs::Get().GetInt("Multiplayer");
  if (mode == 1) return true;
  if (mode != 0) return false;
  // Only the endless run gets this far, so there at most one carrier placed by the loop is out at
  // a time.
  if (Active(lastspawnpickup)) return false;
  if (const CarControls* car = CarControls::instance)
    if (Active(car->Jet) || Active(car->UFO) || Active(car->Tank)) return false;
  return true;
}

const glm::vec3& CollectableSpawener::Point(int i) const {
  return i == 0 ? carSpawnPos1 : i == 1 ? carSpawnPos2 : carSpawnPos3;
}

glm::vec3 CollectableSpawener::RandomPosition() const { return Point(Random::Range(0, 3)); }

GameObject* CollectableSpawener::GetPooledbulllets() {
  const int last = static_cast<int>(CollectableTemplate.size()) - 1;
  if (last < 0 || Collectables.empty()) return nullptr;
  // The turn advances even when the copy found is still out, so the next call tries the one after
  // it. With three templates, starting from 0, the order is 1, 2, 0. `lastspawnpickup` changes
  // only when a copy is really handed out.
  lastspawn = lastspawn >= last ? 0 : lastspawn + 1;
  GameObject* copy = Collectables[static_cast<size_t>(lastspawn)].get();
  if (!copy || copy->activeSelf()) return nullptr;
  lastspawnpickup = Collectables[static_cast<size_t>(lastspawn)];
  return copy;
}

void CollectableSpawener::SpawnNewPickup() {
  if (Collectables.empty()) return;
  // A uniform draw among the points that differ from the last one, so the draw ends even when the scene
  // gave the points one place.
  std::array<int, 3> others{};
  int count = 0;
  // With three distinct points and the last placement at carSpawnPos2, `others` holds 0 and 2 and
  // `count` is 2, so the draw picks carSpawnPos1 or carSpawnPos3. If all points equal the last
  // one, `count` stays 0 and RandomPosition decides.
  for (int i = 0; i < 3; ++i)
    if (Point(i) != lastSpawnPos) others[static_cast<size_t>(count++)] = i;
  const glm::vec3 point =
      count > 0 ? Point(others[static_cast<size_t>(Random::Range(0, count))]) : RandomPosition();

  GameObject* copy = GetPooledbulllets();
  // Leaving here keeps lastSpawnPos unchanged, so it records real placements, not failed attempts.
  if (!copy) return;
  Transform& t = copy->transform();
  t.setPosition(point);
  if (Collider* c = copy->GetComponent<Collider>()) c->setEnabled(true);
  copy->SetActive(true);
  // Switching the carrier on does not reach a coin that switched itself off when taken; this
  // explicit call does. It relies on GetPooledbulllets having just set `lastspawn` to this copy.
  for (Coin* coin : coins_[static_cast<size_t>(lastspawn)]) coin->Restore();
  lastSpawnPos = point;

  MoveObject* m = copy->GetComponent<MoveObject>();
  if (m) m->sameDirection = true;
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The defaults above are set first because a reused copy may still be turned from its last
  // placement. A point at z = 0 is never turned, whatever the flags say.
  if ((point.z < 0.0f && !leftSameDirection) || (point.z > 0.0f && !rightSameDirection)) {
    if (m) m->sameDirection = false;
    t.setLocalRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
  }
}

RK_REGISTER(CollectableSpawener) {
  r.field("Instance", &CollectableSpawener::Instance);
  r.field("CollectableTemplate", &CollectableSpawener::CollectableTemplate);
  r.field("Collectables", &CollectableSpawener::Collectables);
  r.field("lastspawn", &CollectableSpawener::lastspawn);
  r.field("lastspawnpickup", &CollectableSpawener::lastspawnpickup);
  r.field("carSpawnPos1", &CollectableSpawener::carSpawnPos1);
  r.field("carSpawnPos2", &CollectableSpawener::carSpawnPos2);
  r.field("carSpawnPos3", &CollectableSpawener::carSpawnPos3);
  r.field("lastSpawnPos", &CollectableSpawener::lastSpawnPos);
  r.field("leftSameDirection", &CollectableSpawener::leftSameDirection);
  r.field("rightSameDirection", &CollectableSpawener::rightSameDirection);
  r.field("startSpawnWait", &CollectableSpawener::startSpawnWait);
  r.field("Spawnwait", &CollectableSpawener::Spawnwait);
  r.field("container", &CollectableSpawener::container);
  r.op("Spawning", &CollectableSpawener::Spawning);
  r.op("SpawnNewPickup", &CollectableSpawener::SpawnNewPickup);
  r.op("GetPooledbulllets", &CollectableSpawener::GetPooledbulllets);
  r.op("RandomPosition", &CollectableSpawener::RandomPosition);
}

}  // namespace rk
