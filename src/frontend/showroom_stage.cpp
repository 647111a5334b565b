/*
 * Switches two scene objects in opposition as their component is enabled and disabled, and rotates
 * a turntable by frame time.
 */
#include "frontend/showroom_stage.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {

void ShowroomStage::OnEnable() { Show(true); }

void ShowroomStage::OnDisable() { Show(false); }

void ShowroomStage::Show(bool shown) {
  if (GameObject* s = stage.get()) s->SetActive(shown);
  if (GameObject* b = backdrop.get()) b->SetActive(!shown);
}

// The step scales with deltaTime, so at 30 degrees per second a 0.02 s frame turns 0.6 degrees.
void Turntable::Update() { transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime, 0.0f}); }

RK_REGISTER(ShowroomStage) {
  r.field("stage", &ShowroomStage::stage);
  r.field("backdrop", &ShowroomStage::backdrop);
}

RK_REGISTER(Turntable) { r.field("degreesPerSecond", &Turntable::degreesPerSecond); }

}  // namespace rk
