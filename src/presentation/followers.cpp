/*
 * Moves objects after others, one by a plain copy of the position and one by easing in screen
 * space. Targets are read anew each frame, and an empty reference skips the step.
 */
#include "presentation/followers.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rk {

void ClampPositions::Update() {
  if (const GameObject* t = targetTransform.get()) transform().setPosition(t->transform().position());
}

void ScreenMovePoint::Update() {
  const GameObject* w = worldObject.get();
  const Camera* c = camera.get();
  if (!w || !c) return;
  const glm::vec3 s = c->WorldToScreenPoint(w->transform().position());
  // Stored before the marker is checked, so the projection stays readable when no marker is set.
  worldToScreenPoint = {s.x, s.y};
  GameObject* marker = screenObject.get();
  if (!marker) return;
  const float k = std::clamp(Time::deltaTime * followSpeed, 0.0f, 1.0f);
  const glm::vec3 p = marker->transform().position();
  // The goal's z is 0, so the marker's depth eases to 0 as well. With followSpeed 5 and a 0.02 s
  // frame k is 0.1, and a gap of 200 pixels shrinks to 180.
  marker->transform().setPosition(p + (glm::vec3(s.x, s.y, 0.0f) - p) * k);
}

RK_REGISTER(ClampPositions) { r.field("targetTransform", &ClampPositions::targetTransform); }
RK_REGISTER(ScreenMovePoint) {
  r.field("worldObject", &ScreenMovePoint::worldObject);
  r.field("camera", &ScreenMovePoint::camera);
  r.field("screenObject", &ScreenMovePoint::screenObject);
  r.property("worldToScreenPoint", [](const ScreenMovePoint& m) {
    return glm::vec3(m.worldToScreenPoint.x, m.worldToScreenPoint.y, 0.0f);
  });
  r.field("followSpeed", &ScreenMovePoint::followSpeed);
}

}  // namespace rk
