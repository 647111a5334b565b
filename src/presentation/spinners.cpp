/*
 * Turns props each frame, one at its own rate and the other from the local angles of a tyre's
 * parent. The two components share nothing.
 */
#include "presentation/spinners.h"

#include "platform/anim/tweens.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rk {

void RotateObject::OnEnable() {
  // The method is named by a string, so the compiler does not notice when a rename breaks the
  // match.
  if (particle) Invoke("bounce", kBounceDelay);
}

// A rotatevalue of 9 at speed 10 is 90 degrees per second, or 1.8 degrees in a 0.02 s frame.
void RotateObject::Update() { transform().Rotate(rotatevalue * speed * Time::deltaTime); }

void RotateObject::bounce() {
  SetActive(particle, true);
  Tweens::Play(gameObject());
}

void rotation::Update() {
  const GameObject* t = tyre.get();
  const Transform* steer = t ? t->transform().parent() : nullptr;
  if (isTyre && steer) transform().setLocalEulerAngles(steer->localEulerAngles());
  // The flags are independent and the order counts: with both set, these world angles replace the
  // copied ones, and the automatic spin is added on top.
  if (isMudGuard && steer) transform().setEulerAngles({0.0f, steer->localEulerAngles().y, 0.0f});
  if (isAutoRotate) transform().Rotate({kAutoRotateDegreesPerSecond * Time::deltaTime, 0.0f, 0.0f});
}

RK_REGISTER(RotateObject) {
  r.field("rotatevalue", &RotateObject::rotatevalue);
  r.field("speed", &RotateObject::speed);
  r.field("particle", &RotateObject::particle);
  r.op("bounce", &RotateObject::bounce);
}
RK_REGISTER(rotation) {
  r.field("tyre", &rotation::tyre);
  r.field("isTyre", &rotation::isTyre);
  r.field("isMudGuard", &rotation::isMudGuard);
  r.field("isAutoRotate", &rotation::isAutoRotate);
}

}  // namespace rk
