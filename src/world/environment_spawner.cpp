/*
 * Runs one endless coroutine, launched by Start, that alternates waves of roadside objects with
 * pauses. Each slot of a wave goes to Spawn or, rarely, to PlaceLake; both take a copy from the
 * shared ObjectPool and put it in position, and neither removes it again. The fields for the last
 * position, the wave size and the waits are rewritten as this goes on.
 */
#include "world/environment_spawner.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "world/object_pool.h"
#include "world/road_transitions.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {
constexpr int kLakeOdds = 50;         // one draw in this many tries the lake
constexpr float kBoatAhead = -40.0f;  // units along x: the boat lies this much farther ahead
constexpr int kBoatTurn = 30;         // degrees: the boat is turned by an integer in [-30, 30)
}  // namespace

void EnvironmentSpawner::Start() {
  // A copy is recognised by its template's name plus "(Clone)". Both names are built only here, so
  // a template name changed later would no longer match them.
  boat_clone_ = boatName + "(Clone)";
  lake_clone_ = lakeName + "(Clone)";
  if (GameObject* manager = engine().Find("Road manager", /*include_inactive=*/true))
    roadTransitionsScript = manager->GetComponent<RoadTransitions>();
  StartCoroutine(Waves());
}

bool EnvironmentSpawner::Paused() const {
  // Without a RoadTransitions the answer is false, so placing goes on.
  const RoadTransitions* t = roadTransitionsScript.get();
  return t && t->roadTransition;
}

Routine EnvironmentSpawner::Waves() {
  for (;;) {
    for (int i = 0; i < objectsPerWave; ++i) {
      // A paused slot is used up, not postponed: the wave keeps its count and its waits, and the
      // scenery gets a gap.
      if (!Paused()) {
        if (Random::Range(0, kLakeOdds) != 0)
          Spawn();
        else
          PlaceLake();
      }
      // Bounded: the run speed is 0 at the scene start and during the countdown's first frames.
      spawnWait = RunSpeedWait(Random::Range(minSpawnWait, maxSpawnWait));
      co_await seconds(spawnWait);
    }
    objectsPerWave = Random::Range(minObjectsPerWave, maxObjectsPerWave);
    waveWait = Random::Range(minWaveWait, maxWaveWait);
    co_await seconds(waveWait);
  }
}

int EnvironmentSpawner::LakeIndex() const {
  const ObjectPool* pool = objectPool.get();
  if (!pool) return -1;
  for (size_t i = 0; i < pool->roadSideObjects.size(); ++i)
    if (pool->roadSideObjects[i].template_.name == lakeName) return static_cast<int>(i);
  return -1;
}

void EnvironmentSpawner::PlaceLake() {
  ObjectPool* pool = objectPool.get();
  const int lake = LakeIndex();
  // Copies are told apart by name alone, so one lake found under this name blocks the next.
  if (!pool || lake < 0 || engine().Find(lake_clone_)) return;
  if (GameObject* copy = pool->PoolObject(pool->roadSideObjects, lake))
    copy->transform().setPosition(lakePos);
}

void EnvironmentSpawner::Spawn() {
  const int side = Random::Range(0, 2);
  randomPos = side == 1 ? spawnPos2 : spawnPos1;

  ObjectPool* pool = objectPool.get();
  if (!pool) return;
  // A uniform kind among the roadside kinds other than the lake, which only PlaceLake puts out.
  const int kinds = static_cast<int>(pool->roadSideObjects.size());
  const int lake = LakeIndex();
  const int choices = lake >= 0 ? kinds - 1 : kinds;
  if (choices <= 0) return;
  int kind = Random::Range(0, choices);
  // Steps over the lake's index: with 5 kinds and the lake at 2, draws 0, 1, 2, 3 become 0, 1, 3,
  // 4.
  if (lake >= 0 && kind >= lake) ++kind;
  GameObject* copy = pool->PoolObject(pool->roadSideObjects, kind);
  if (!copy) return;
  Transform& t = copy->transform();
  t.setPosition(randomPos);

  const int scatter = Random::Range(-randomSpawnRange, randomSpawnRange);
  const bool boat = copy->name == boat_clone_;
  if (!boat) {
    spawnPos = randomPos + glm::vec3(0.0f, 0.0f, static_cast<float>(scatter));
    const glm::vec3 angles = t.localEulerAngles();
    // Clears the yaw that a reused copy may still have from side 1. The half turn below adds to
    // the current yaw, and 180 + 180 would leave the copy facing away from the road.
    t.setLocalEulerAngles({angles.x, 0.0f, angles.z});
  } else {
    // With the default fields, a boat on side 0 gets x = -320 - 40 = -360 and z between -16 - 6 =
    // -22 and -16 + 5 = -11.
    spawnPos = randomPos + glm::vec3(kBoatAhead, 0.0f, static_cast<float>(scatter));
    t.Rotate({0.0f, static_cast<float>(Random::Range(-kBoatTurn, kBoatTurn)), 0.0f});
  }
  t.setPosition(spawnPos);

  // Matches exact copy names, so a further kind of tree or cactus under another name would be
  // turned on side 1 until it is added here.
  if (side == 1 && !boat && copy->name != "tree(Clone)" && copy->name != "cactus(Clone)" &&
      copy->name != "cactus 1(Clone)")
    t.Rotate({0.0f, 180.0f, 0.0f});
}

RK_REGISTER(EnvironmentSpawner) {
  r.field("minObjectsPerWave", &EnvironmentSpawner::minObjectsPerWave);
  r.field("maxObjectsPerWave", &EnvironmentSpawner::maxObjectsPerWave);
  r.field("minSpawnWait", &EnvironmentSpawner::minSpawnWait);
  r.field("maxSpawnWait", &EnvironmentSpawner::maxSpawnWait);
  r.field("minWaveWait", &EnvironmentSpawner::minWaveWait);
  r.field("maxWaveWait", &EnvironmentSpawner::maxWaveWait);
  r.field("spawnPos1", &EnvironmentSpawner::spawnPos1);
  r.field("spawnPos2", &EnvironmentSpawner::spawnPos2);
  r.field("randomSpawnRange", &EnvironmentSpawner::randomSpawnRange);
  r.field("objectPool", &EnvironmentSpawner::objectPool);
  r.field("boatName", &EnvironmentSpawner::boatName);
  r.field("lakeName", &EnvironmentSpawner::lakeName);
  r.field("lakePos", &EnvironmentSpawner::lakePos);
  r.field("randomPos", &EnvironmentSpawner::randomPos);
  r.field("spawnPos", &EnvironmentSpawner::spawnPos);
  r.field("roadTransitionsScript", &EnvironmentSpawner::roadTransitionsScript);
  r.field("objectsPerWave", &EnvironmentSpawner::objectsPerWave);
  r.field("spawnWait", &EnvironmentSpawner::spawnWait);
  r.field("waveWait", &EnvironmentSpawner::waveWait);
  // Called by name, these two place an object even during a theme change: only Waves asks Paused.
  r.op("Spawn", &EnvironmentSpawner::Spawn);
  r.op("PlaceLake", &EnvironmentSpawner::PlaceLake);
}

}  // namespace rk
