#include "platform/render/minimap_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace rk {

void MinimapCamera::Follow() {
  const GameObject* t = target.get();
  if (!t) return;
  const Transform& followed = t->transform();
  transform().setPosition(followed.position() + glm::vec3(0.0f, height, 0.0f));
  // Looking down: the camera's forward (+z) turned to -y, its up (+y) to the heading on the ground.
  float yaw = 0.0f;
  if (rotateWithTarget) {
    const glm::vec3 f = followed.forward();
    if (f.x * f.x + f.z * f.z > 1e-8f) yaw = std::atan2(f.x, f.z);
  }
  transform().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
}

RK_REGISTER(MinimapCamera) {
  r.field("target", &MinimapCamera::target);
  r.field("height", &MinimapCamera::height);
  r.field("rotateWithTarget", &MinimapCamera::rotateWithTarget);
  r.op("Follow", &MinimapCamera::Follow);
}

}  // namespace rk
