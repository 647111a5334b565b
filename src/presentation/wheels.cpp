/*
 * Rolling is added as a small rotation per frame, while steering is kept as an angle in
 * `yRotation` and written as an absolute yaw. `Wheel` finds the sideways direction by comparing
 * its position with that of the previous frame, so `Start` has to record the first position before
 * `Update` runs.
 */
#include "presentation/wheels.h"

#include <algorithm>

#include "endless/endless_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/progress_store.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

// Writes back the x and z angles as read, so setting the yaw leaves the roll in place.
void SetLocalYaw(Transform& t, float yaw) {
  glm::vec3 e = t.localEulerAngles();
  e.y = yaw;
  t.setLocalEulerAngles(e);
}

}  // namespace

void SimpleCarWheel::Start() { vehicle_ = transform().root()->gameObject().GetComponent<MoveObject>(); }

void SimpleCarWheel::Update() {
  const MoveObject* v = vehicle_.get();
  if (!v) return;
  transform().Rotate(
      {0.0f, 0.0f, ScrollTexture::scrollSpeed * rotationSpeed * v->randomSpeed * Time::deltaTime});
}

void Wheel::Start() {
  garage_ = SceneManager::ActiveSceneName() == "Garage";
  yRotation = transform().localEulerAngles().y;
  lastPos = transform().position();
}

void Wheel::Update() {
  if (garage_) return;
  scrollSpeed = ScrollTexture::scrollSpeed;
  const float dt = Time::deltaTime;
  transform().Rotate({0.0f, 0.0f, scrollSpeed * rotationSpeed * dt});
  if (!frontWheel || ProgressPrefs::Get().GetInt("touchControls") == 1) return;
  currentPos = transform().position();
  // The distance is per frame and covers all axes: at 60 frames per second, 0.05 units means 3
  // units per second. Below it the steering is dropped at once, not eased back.
  if (glm::distance(currentPos, lastPos) > minMoveDistanceToRotateWheel) {
    if (currentPos.z > lastPos.z)
      yRotation += steerRotationSpeed * dt;
    else if (currentPos.z < lastPos.z)
      yRotation -= steerRotationSpeed * dt;
  } else {
    SetLocalYaw(transform(), 0.0f);
    yRotation = 0.0f;
  }
  // The absolute value keeps the lower bound of the clamp at or below the upper one, even for a
  // negative setting. With 30, a steering angle of 34 becomes 30 and the yaw 210.
  const float limit = static_cast<float>(std::abs(maxSteerRotation));
  yRotation = std::clamp(yRotation, -limit, limit);
  lastPos = currentPos;
  SetLocalYaw(transform(), Endlessgameplaymanger::count ? kRestYaw : yRotation + kRestYaw);
}

RK_REGISTER(SimpleCarWheel) { r.field("rotationSpeed", &SimpleCarWheel::rotationSpeed); }
RK_REGISTER(Wheel) {
  r.field("frontWheel", &Wheel::frontWheel);
  r.field("rotationSpeed", &Wheel::rotationSpeed);
  r.field("steerRotationSpeed", &Wheel::steerRotationSpeed);
  r.field("maxSteerRotation", &Wheel::maxSteerRotation);
  r.field("minMoveDistanceToRotateWheel", &Wheel::minMoveDistanceToRotateWheel);
  r.field("currentPos", &Wheel::currentPos);
  r.field("lastPos", &Wheel::lastPos);
  r.field("yRotation", &Wheel::yRotation);
  r.field("scrollSpeed", &Wheel::scrollSpeed);
}

}  // namespace rk
