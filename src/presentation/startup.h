#pragma once
// Start-up components: `ResolutionScaler` lowers the render resolution once per app run (and keeps itself
// across scene loads), `LogsManager` switches the game's diagnostic log on or off.
#include "platform/core/component.h"

namespace rk {

class ResolutionScaler : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  static inline ResolutionScaler* instance = nullptr;
  float resolutionScale = 0.75f;        // share of the screen's resolution rendered
  float defaultResolutionWidth = 0.0f;  // pixels: the screen's resolution when the first scaler woke
  float defaultResolutionHeight = 0.0f;

  // The first scaler of the app run records the resolution, registers itself, sets the resolution to it
  // times `resolutionScale` (whole pixels, truncated) in full-screen mode and the target frame rate to 60.
  // Every scaler then persists across scene loads.
  void Awake() override;
  void OnDestroy() override;
  // The recorded resolution times `scale`, truncated, in full-screen mode.
  void SetResolutionCustom(int scale);
};

class LogsManager : public Component {
 public:
  bool enableLogs = true;  // scene value: the game's diagnostic lines are written
  void Awake() override;
};

}  // namespace rk
