/*
 * Each frame reads the boost and jet flags of the scene's car controls, switches the blur from
 * them, then eases the camera's field of view. The blur comes first, so it still works when `cam`
 * is unset.
 */
#include "presentation/boost_blur.h"

#include <algorithm>

#include "endless/car_controls.h"
#include "platform/core/app_settings.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { BoostBlur::Instance = nullptr; });
}  // namespace

void BoostBlur::Awake() { Instance = this; }

void BoostBlur::OnDestroy() {
  // The check keeps a newer instance registered when an older one is destroyed after it.
  if (Instance == this) Instance = nullptr;
}

void BoostBlur::Blureffect(bool state) {
  RadialBlur* blur = Blurshader.get();
  if (!blur) return;
  blur->setEnabled(state);
  blur->intensity = kBlurIntensity;
}

void BoostBlur::Update() {
  const CarControls* car = CarControls::instance;
  const bool fast = car && (car->isboost || car->jetbool);
  Blureffect(fast);
  Camera* c = cam.get();
  if (!c) return;
  // The factor is clamped to 1 so a long frame lands on the goal instead of swinging past it.
  const float k = std::clamp(kEaseRate * Time::deltaTime, 0.0f, 1.0f);
  const float goal = fast ? kBoostFieldOfView : targetFieldOfView;
  // In a 0.02 s frame k is 0.06, so a boost that starts at 60 degrees moves the view to 60.6.
  c->fieldOfView += (goal - c->fieldOfView) * k;
}

RK_REGISTER(BoostBlur) {
  r.field("Instance", &BoostBlur::Instance);
  r.field("cam", &BoostBlur::cam);
  r.field("targetFieldOfView", &BoostBlur::targetFieldOfView);
  r.field("Blurshader", &BoostBlur::Blurshader);
  r.op("Blureffect", &BoostBlur::Blureffect);
}

}  // namespace rk
