#pragma once
// Holds the frame rate on a machine too weak for the quality chosen. The host gives it each frame's busy
// time (the seconds the frame worked: game, drawing and the swap, without the pacing's sleep); every
// `windowFrames` frames it looks at the window's 75th percentile:
//   - above `overBudget` x the frame budget (1 / targetFps): the render scale goes down one `scaleStep`,
//     down to `scaleFloor`; once there, the rate is capped at a steady `cappedFps` instead of stuttering;
//   - below `underBudget` x the budget for `calmWindows` windows in a row: one step back (the cap first);
//     a step back that has to be taken down again within two windows doubles the calm it waits for next
//     time (up to 16 windows), so a machine on the edge does not see-saw.
// The window after a change is not judged (it still holds frames of the old setting). The percentile, not
// the mean, so that one slow frame (a scene load) does not lower the picture.
//
// It changes no stored setting and no game state: the quality level stays as the game set it, and the
// governor only lowers what that level draws at. Switched off, it draws the quality's own scale, unpaced
// beyond the game's target rate. `AdaptiveFrameRate` publishes what it chose for the renderer, the desktop
// clock and the Setting screen.
#include <vector>

namespace rk {

struct FrameRateGovernorSettings {
  double targetFps = 60.0;    // the rate to hold
  int windowFrames = 30;      // frames per decision (half a second at 60 fps)
  double overBudget = 1.05;   // x budget: a window slower than this steps down
  double underBudget = 0.70;  // x budget: windows faster than this step back up
  int calmWindows = 4;        // fast windows in a row before a step back up
  float scaleStep = 0.1f;     // render scale per step
  float scaleFloor = 0.5f;    // the lowest render scale it goes to
  int cappedFps = 30;         // the steady rate below the floor
};

class FrameRateGovernor {
 public:
  explicit FrameRateGovernor(FrameRateGovernorSettings settings = {});

  // One frame's busy time in seconds. Ignored while switched off.
  void AddFrame(double busy_seconds);
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  // The render scale to draw at when the quality asks for `base` (never above it, never below the floor
  // unless `base` already is).
  float RenderScale(float base) const;
  // Steps taken down from the quality's scale.
  int stepsDown() const { return steps_; }
  // The frame rate cap in force, or 0 for none.
  int frameCap() const { return capped_ ? settings_.cappedFps : 0; }
  // Lowering anything now.
  bool active() const { return steps_ > 0 || capped_; }

  // The quality asks for a new scale: the steps that no longer fit above the floor are dropped.
  void SetBaseScale(float base);
  const FrameRateGovernorSettings& settings() const { return settings_; }

 private:
  int MaxSteps() const;
  void Decide();
  void StepDown();
  void StepUp();

  FrameRateGovernorSettings settings_;
  bool enabled_ = true;
  float base_ = 1.0f;
  int steps_ = 0;
  bool capped_ = false;
  int settle_ = 0;          // windows still to skip after a change
  int calm_ = 0;            // fast windows in a row
  int calm_needed_ = 0;     // fast windows wanted before the next step up
  int since_raise_ = 1000;  // windows since the last step up
  std::vector<double> window_;
  std::vector<double> scratch_;
};

// What the governor of the desktop host chose, for the renderer (the scale), the desktop clock (the cap)
// and the Setting screen (whether it is on and what it lowers). The headless host has no governor: it
// draws nothing, so these stay at "nothing lowered".
// The progress key of the player's switch: int, 1 on, 0 off; absent = on.
inline constexpr const char* kAdaptiveFrameRateKey = "AdaptiveFrameRate";

struct AdaptiveFrameRate {
  // The player's switch (the Setting screen's toggle, kept in the progress store under
  // "AdaptiveFrameRate": 1 on, 0 off; absent = on).
  static inline bool enabled = true;
  static inline int scaleSteps = 0;       // steps below the quality's scale
  static inline float scaleStep = 0.1f;   // render scale per step
  static inline float scaleFloor = 0.5f;  // the lowest scale the steps reach
  static inline int frameCap = 0;         // 0 = none, else the frames a second the desktop clock holds
  static inline float drawnScale = 1.0f;  // the render scale of the last frame drawn (set by the renderer)
  static bool active() { return scaleSteps > 0 || frameCap > 0; }
  // The scale to draw at for the quality's `base`.
  static float ScaleFor(float base);
  static void Publish(const FrameRateGovernor& governor);
  static void Reset();
};

}  // namespace rk
