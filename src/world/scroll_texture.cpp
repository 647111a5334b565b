#include "world/scroll_texture.h"

#include <algorithm>

#include "endless/car_controls.h"
#include "platform/core/app_settings.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
// A new app run starts with the road standing still until a run sets its speed.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { ScrollTexture::scrollSpeed = 0.0f; });
}  // namespace

void ScrollTexture::OnEnable() { scrollSpeed = 0.0f; }

void ScrollTexture::Update() {
  const CarControls* car = CarControls::instance;
  if (car && scrollSpeed < static_cast<float>(car->highSpeed))
    scrollSpeed += kGrowthPerSecond * Time::deltaTime;
}

float RunSpeedWait(float factor) {
  const float speed = std::max(ScrollTexture::scrollSpeed, kMinWaitRunSpeed);
  return factor * 10.0f / speed;
}

RK_REGISTER(ScrollTexture) { r.field("scrollSpeed", &ScrollTexture::scrollSpeed); }

}  // namespace rk
