/*
 * Swings the barrier arm towards its open or closed angle, chosen afresh each frame from the state
 * of the animator on the same object; with no animator the barrier closes.
 */
#include "career/toll_barrier.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rk {

void TollBarrier::Update() {
  const Animator* a = GetComponent<Animator>();
  open = a && a->IsInState("ToolPlaza");
  const float target = open ? openAngle : 0.0f;
  const float step = swingSpeed * Time::deltaTime;
  // The min and max end the swing exactly on the target: at 79 degrees with a 2 degree step the
  // arm stops at 80, not 81.
  angle = angle < target ? std::min(target, angle + step) : std::max(target, angle - step);
  if (GameObject* o = arm.get()) o->transform().setLocalEulerAngles({0.0f, 0.0f, angle});
}

RK_REGISTER(TollBarrier) {
  r.field("arm", &TollBarrier::arm);
  r.field("openAngle", &TollBarrier::openAngle);
  r.field("swingSpeed", &TollBarrier::swingSpeed);
  r.field("angle", &TollBarrier::angle);
  r.field("open", &TollBarrier::open);
}

}  // namespace rk
