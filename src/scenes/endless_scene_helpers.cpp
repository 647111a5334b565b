/*
 * Small components that act when their object is shown or when an operation is called by name.
 * ScenePanel, CallOnEnable and StartPose do their work in OnEnable, so showing the object again
 * repeats it. TrafficPlacer takes a parked copy from the pool and sets it on a lane marker's z,
 * and EndlessLauncher starts the run.
 */
#include "scenes/endless_scene_helpers.h"

#include <algorithm>
#include <cmath>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"
#include "world/move_object.h"
#include "world/object_pool.h"

namespace rk {

void ScenePanel::OnEnable() {
  // Drops a hide still pending from an earlier showing, which would cut this one short.
  CancelInvoke("Hide");
  if (hideAfter > 0.0f) Invoke("Hide", hideAfter);
}
void ScenePanel::Show() { gameObject().SetActive(true); }
void ScenePanel::Hide() { gameObject().SetActive(false); }

void CallOnEnable::OnEnable() { onEnable.Invoke(); }

// Must run before the first OnEnable, which would otherwise move the object to the zero default.
void StartPose::Awake() { startPosition = transform().localPosition(); }
void StartPose::OnEnable() { transform().setLocalPosition(startPosition); }

void TrafficPlacer::Place(const std::string& kind, int lane, float x) { PlaceCopy(kind, lane, x, false); }
void TrafficPlacer::PlaceOncoming(const std::string& kind, int lane, float x) {
  PlaceCopy(kind, lane, x, true);
}

void TrafficPlacer::PlaceCopy(const std::string& kind_name, int lane, float x, bool oncoming) {
  ObjectPool* pool = FindObjectOfType<ObjectPool>();
  poolObject* kind = pool ? pool->Kind(kind_name) : nullptr;
  CarControls* car = CarControls::instance;
  // The range test comes before the index, and a failure returns before any copy is requested.
  if (!kind || !car || lane < 0 || lane >= static_cast<int>(car->candidates.size()) ||
      !car->candidates[static_cast<size_t>(lane)]) {
    log::warn("TrafficPlacer: no traffic kind \"" + kind_name + "\" or no lane " + std::to_string(lane));
    return;
  }
  GameObject* copy = ObjectPool::TakeParked(*kind);
  if (!copy) {
    log::warn("TrafficPlacer: the kind \"" + kind_name + "\" has no parked copy");
    return;
  }
  const float z = car->candidates[static_cast<size_t>(lane)]->transform().position().z;
  copy->SetActive(true);
  copy->transform().setPosition({x, 0.0f, z});
  // Set for both directions, so a copy last used as oncoming loses its half turn.
  copy->transform().setLocalRotation(EulerDegrees({0.0f, oncoming ? 180.0f : 0.0f, 0.0f}));
  if (MoveObject* m = copy->GetComponent<MoveObject>()) {
    m->StartStep();
    // Follows StartStep so that the direction chosen here is the one that stands.
    m->sameDirection = !oncoming;
    if (Collider* c = m->colider.get()) c->setEnabled(true);
  }
}

void EndlessLauncher::PlayEndless() {
  // Stored before the load because scene 3 reads it on starting: EnemyTankRoute, for one, sends
  // its tank only when the value is 0.
  ProgressPrefs::Get().SetInt("Multiplayer", 0);
  SceneManager::LoadScene(3);
}

RK_REGISTER(ScenePanel) {
  r.field("hideAfter", &ScenePanel::hideAfter);
  r.op("Show", &ScenePanel::Show);
  r.op("Hide", &ScenePanel::Hide);
}
RK_REGISTER(CallOnEnable) {}
RK_REGISTER(TrafficPlacer) {
  r.op("Place", &TrafficPlacer::Place);
  r.op("PlaceOncoming", &TrafficPlacer::PlaceOncoming);
}
// Bound to the static itself, so a change here alters the time scale of the whole game.
RK_REGISTER(GameClock) { r.field("timeScale", &Time::timeScale); }
RK_REGISTER(EndlessLauncher) { r.op("PlayEndless", &EndlessLauncher::PlayEndless); }
RK_REGISTER(StartPose) { r.field("startPosition", &StartPose::startPosition); }

}  // namespace rk
