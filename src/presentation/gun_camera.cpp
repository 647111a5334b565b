/*
 * Moves objects by position only and leaves their rotation alone. The zoom ops just set a flag;
 * the next Update picks the mount from it, so a switch midway continues from where the camera is.
 */
#include "presentation/gun_camera.h"

#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace rk {

void GunCamera::Update() {
  const GameObject* mount = (zoom ? zoomedPos : unZoomedPos).get();
  if (!mount) return;
  const glm::vec3 p = transform().position();
  // A gap of 10 units becomes 9.1 after one frame and 8.281 after two.
  transform().setPosition(p + kShare * (mount->transform().position() - p));
}

void Follow::Start() {
  // Detached first, so later moves of the former parent do not carry the object along.
  transform().SetParent(nullptr);
  transform().setPosition(glm::vec3(0.0f));
}

void Follow::Update() {
  if (const GameObject* t = target.get()) transform().setPosition(t->transform().position());
}

RK_REGISTER(GunCamera) {
  r.field("zoom", &GunCamera::zoom);
  r.field("unZoomedPos", &GunCamera::unZoomedPos);
  r.field("zoomedPos", &GunCamera::zoomedPos);
  r.op("ZoomCam", &GunCamera::ZoomCam);
  r.op("UnZoomCam", &GunCamera::UnZoomCam);
}
RK_REGISTER(Follow) { r.field("target", &Follow::target); }

}  // namespace rk
