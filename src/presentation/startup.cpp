/*
 * Applies app-wide settings as its components wake: screen size, frame rate and the diagnostic log
 * switch. The scaler that finds no other registered records the current resolution and then
 * changes it; later requests scale from that record, so repeated calls do not compound.
 */
#include "presentation/startup.h"

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {
namespace {
// A new app run starts with no scaler registered and the diagnostic log on.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] {
  ResolutionScaler::instance = nullptr;
  Debug::enabled = true;
});

// The cast drops the fraction: 1366 pixels at 0.75 are 1024.5 and give 1024.
int Scaled(float pixels, float scale) { return static_cast<int>(pixels * scale); }
}  // namespace

void ResolutionScaler::Awake() {
  if (!instance) {
    // The size is recorded before SetResolution below, because a value read afterwards could
    // already be scaled.
    defaultResolutionWidth = static_cast<float>(Screen::currentResolution.width);
    defaultResolutionHeight = static_cast<float>(Screen::currentResolution.height);
    instance = this;
    Screen::SetResolution(Scaled(defaultResolutionWidth, resolutionScale),
                          Scaled(defaultResolutionHeight, resolutionScale), true);
    Application::targetFrameRate = kTargetFrameRate;
  }
  DontDestroyOnLoad(&gameObject());
}

void ResolutionScaler::OnDestroy() {
  // A second scaler that goes away must not unregister the one in use.
  if (instance == this) instance = nullptr;
}

void ResolutionScaler::SetResolutionCustom(int scale) {
  const float s = static_cast<float>(scale);
  // The whole-number scale takes the place of `resolutionScale`, so 1 asks for the recorded size
  // and 2 for twice that in both directions.
  Screen::SetResolution(Scaled(defaultResolutionWidth, s), Scaled(defaultResolutionHeight, s), true);
}

// The switch is shared by the whole app, so with several managers the last one to wake decides.
void LogsManager::Awake() { Debug::enabled = enableLogs; }

RK_REGISTER(ResolutionScaler) {
  r.field("instance", &ResolutionScaler::instance);
  r.field("resolutionScale", &ResolutionScaler::resolutionScale);
  r.field("defaultResolutionWidth", &ResolutionScaler::defaultResolutionWidth);
  r.field("defaultResolutionHeight", &ResolutionScaler::defaultResolutionHeight);
  r.op("SetResolutionCustom", &ResolutionScaler::SetResolutionCustom);
}
RK_REGISTER(LogsManager) { r.field("enableLogs", &LogsManager::enableLogs); }

}  // namespace rk
