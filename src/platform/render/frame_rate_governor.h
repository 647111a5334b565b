#pragma once
// Holds the frame rate on a machine too weak for the quality chosen. The host gives it each frame's busy
// time (the seconds the frame worked: game, drawing and the swap, without the pacing's sleep) and its
// interval (start to start). Every `windowSeconds` of frames it looks at the window's 75th percentile of
// busy time against the budget (1 / targetFps; 1 / cappedFps while the cap holds) and walks a ladder of
// cheaper pictures, rung by rung:
//   1. the render scale down by `scaleStep`s to `scaleFloor`;
//   2. anti-aliasing off (where the quality anti-aliases);
//   3. a steady `cappedFps` instead of a stuttering rate;
//   4. the render scale on below the floor, down to `scaleMinimum`, judged against the capped budget.
// How far over budget the window is decides how far it goes: the scale is cut in one decision to what the
// pixel count predicts will fit (cost taken as proportional to the pixels drawn, which underestimates a
// frame's fixed work, so the guess errs on the side of too little), and when even the floor is predicted
// not to fit, anti-aliasing goes in the same decision. Anti-aliasing before the cap because a steady 60
// without it looks better than 30 with it; the scale below the floor after the cap because the frame's
// fixed work (game, UI, swap) does not shrink with the picture: with software GL on two cores a frame at
// 0.5 without anti-aliasing still works 17-20 ms at every quality, over the 60 fps budget whatever the
// scale, while the 30 fps cap holds; below the floor is the price of holding even 30.
// Windows faster than `underBudget` x the budget of the rung above (the capped budget below the floor,
// else the target's) for `calmWindows` in a row take one step back up, in the reverse order; a step back
// that has to be taken down again within two windows doubles the calm it waits for next time (up to 16
// windows), so a machine on the edge does not see-saw. The frames of the first `settleSeconds` after a
// change are not judged (they still hold the old picture and the resized targets). The percentile, not
// the mean, so that a few slow frames (a scene load, a spike) do not lower the picture.
//
// It changes no stored setting and no game state: the quality level stays as the game set it, and the
// governor only lowers what that level draws at, through the knobs the host gives it. Switched off, it
// draws the quality's own picture, unpaced beyond the game's target rate. `AdaptiveFrameRate` publishes
// what it chose for the renderer, the desktop clock and the Setting screen.
#include <functional>
#include <vector>

#include "platform/render/antialias_mode.h"

namespace rk {

struct FrameRateGovernorSettings {
  double targetFps = 60.0;     // the rate to hold
  double windowSeconds = 0.5;  // seconds of frames per decision: quick to react, long enough for a p75
  int minWindowFrames = 5;     // and at least this many frames (a machine at 5 fps decides each second)
  double settleSeconds = 0.2;  // seconds of frames left unjudged after a change
  double overBudget = 1.05;    // x budget: a window slower than this steps down
  double underBudget = 0.70;   // x budget: windows faster than this step back up
  int calmWindows = 4;         // fast windows in a row before a step back up
  float scaleStep = 0.1f;      // render scale per step
  float scaleFloor = 0.5f;     // the lowest render scale before anti-aliasing and the cap
  // The lowest render scale at all: at 1280 x 720 a 448 x 252 view, still readable for the road and the
  // traffic; lower than this the picture is too coarse to drive by.
  float scaleMinimum = 0.35f;
  int cappedFps = 30;  // the steady rate once the floor does not hold the target
};

// The render scale for the quality's `base` with `steps` taken towards the floor and `deep` below it
// (never above `base`; the floor and the minimum apply only to a base above them).
float GovernedScale(float base, int steps, int deep, const FrameRateGovernorSettings& settings);

// What the governor turns, filled by the host; each is called when its value changes (and once when set).
struct FrameRateKnobs {
  std::function<void(int steps, int deep)> renderScale;  // see GovernedScale
  std::function<void(bool off)> antialiasing;            // true: draw without anti-aliasing
  std::function<void(int fps)> frameCap;                 // 0: none
};

class FrameRateGovernor {
 public:
  explicit FrameRateGovernor(FrameRateGovernorSettings settings = {});

  void SetKnobs(FrameRateKnobs knobs);
  // One frame: its busy time and its interval (start to start), in seconds. Ignored while switched off.
  void AddFrame(double busy_seconds, double interval_seconds);
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  // The quality asks for a new scale, and says whether it anti-aliases: the rungs that no longer apply
  // are dropped.
  void SetQuality(float base_scale, bool antialiased);

  // The render scale to draw at for the quality's scale `base`.
  float RenderScale(float base) const;
  // Steps taken down from the quality's scale towards the floor, and below the floor.
  int stepsDown() const { return steps_; }
  int deepSteps() const { return deep_; }
  bool antialiasingOff() const { return aa_off_; }
  // The frame rate cap in force, or 0 for none.
  int frameCap() const { return capped_ ? settings_.cappedFps : 0; }
  // Lowering anything now.
  bool active() const { return steps_ > 0 || aa_off_ || capped_ || deep_ > 0; }
  const FrameRateGovernorSettings& settings() const { return settings_; }

 private:
  int MaxSteps() const;
  int MaxDeep() const;
  void Decide(double p75);
  // Steps down for a window `ratio` x its budget; false when nothing is left to lower.
  bool StepDown(double ratio);
  bool StepUp();
  void Changed();
  void Apply(bool force);

  FrameRateGovernorSettings settings_;
  FrameRateKnobs knobs_;
  bool enabled_ = true;
  float base_ = 1.0f;
  bool antialiased_ = true;
  int steps_ = 0;
  bool aa_off_ = false;
  bool capped_ = false;
  int deep_ = 0;
  double settle_ = 0.0;       // seconds of frames still to skip
  double window_time_ = 0.0;  // seconds of frames in the window
  int calm_ = 0;              // fast windows in a row
  int calm_needed_ = 0;       // fast windows wanted before the next step up
  int since_raise_ = 1000;    // windows since the last step up
  struct Applied {
    int steps = -1, deep = -1, aa = -1, cap = -1;
  } applied_;
  std::vector<double> window_;
  std::vector<double> scratch_;
};

// The mode the governor's "anti-aliasing off" rung draws instead of a level's `mode`.
AntialiasMode LoweredAntialiasing(AntialiasMode mode);

// The progress key of the player's switch: int, 1 on, 0 off; absent = on.
inline constexpr const char* kAdaptiveFrameRateKey = "AdaptiveFrameRate";

// What the governor of the desktop host chose, for the renderer (the scale and anti-aliasing), the desktop
// clock (the cap) and the Setting screen (whether it is on and what it lowers). The headless host has no
// governor: it draws nothing, so these stay at "nothing lowered".
struct AdaptiveFrameRate {
  // The player's switch (the Setting screen's toggle, kept in the progress store under
  // "AdaptiveFrameRate": 1 on, 0 off; absent = on).
  static inline bool enabled = true;
  static inline int scaleSteps = 0;                    // steps below the quality's scale, towards the floor
  static inline int deepSteps = 0;                     // steps below the floor
  static inline bool antialiasOff = false;             // anti-aliasing dropped
  static inline FrameRateGovernorSettings settings{};  // the governor's steps, floor and minimum
  static inline int frameCap = 0;         // 0 = none, else the frames a second the desktop clock holds
  static inline float drawnScale = 1.0f;  // the render scale of the last frame drawn (set by the renderer)
  static bool active() { return scaleSteps > 0 || deepSteps > 0 || antialiasOff || frameCap > 0; }
  // The scale to draw at for the quality's `base`.
  static float ScaleFor(float base);
  // Knobs that publish into the fields above.
  static FrameRateKnobs Knobs(const FrameRateGovernorSettings& settings);
  static void Reset();
};

}  // namespace rk
