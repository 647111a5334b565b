/*
 * Turns the camera towards its target's angles, then places it behind the target on z. The order
 * matters: the line-of-sight ray runs along the rotation set just before it. `xVelocity` and
 * `yVelocity` carry the smoothing from frame to frame, so resetting them makes the turn start from
 * rest.
 */
#include "presentation/cmerafollow.h"

#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "presentation/smooth_damp.h"

namespace rk {

void Cmerafollow::LateUpdate() {
  const GameObject* t = target.get();
  if (!t) return;
  const Transform& goal = t->transform();
  const glm::vec3 own = transform().eulerAngles();
  const glm::vec3 aim = goal.eulerAngles();
  const float dt = Time::deltaTime;
  const float pitch = SmoothDampAngle(own.x, aim.x + Angle, xVelocity, smooth, dt);
  const float yaw = SmoothDampAngle(own.y, aim.y, yVelocity, smooth, dt);
  transform().setEulerAngles({pitch, yaw, 0.0f});

  float free = distance;
  // With an empty mask or no positive distance the ray is skipped and `distance` is used as it is.
  if (lineOfSightMask != 0 && distance > 0.0f) {
    RaycastHit hit;
    const glm::vec3 from = goal.position() + glm::vec3(0.0f, height, 0.0f);
    // The ray starts at the target, so the hit distance is the free room behind it: a wall 2 units
    // back gives 2 instead of the preferred 5.
    if (Physics::Raycast(from, -transform().forward(), distance, lineOfSightMask, hit)) free = hit.distance;
  }
  glm::vec3 p = transform().position();
  p.z = goal.position().z - free;
  transform().setPosition(p);
}

RK_REGISTER(Cmerafollow) {
  r.field("target", &Cmerafollow::target);
  r.field("Angle", &Cmerafollow::Angle);
  r.field("height", &Cmerafollow::height);
  r.field("smooth", &Cmerafollow::smooth);
  r.field("xVelocity", &Cmerafollow::xVelocity);
  r.field("yVelocity", &Cmerafollow::yVelocity);
  r.field("lineOfSightMask", &Cmerafollow::lineOfSightMask);
  r.field("distance", &Cmerafollow::distance);
}

}  // namespace rk
