#include "platform/render/frame_rate_governor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_settings.h"

namespace rk {
namespace {
constexpr float kEpsilon = 1e-4f;
constexpr int kMaxCalmWindows = 16;
constexpr int kSeeSawWindows = 2;  // a step down this soon after a step up means the step up was too early
// The share of the budget a cut of the scale aims for: a little room under the line, so that the next
// window does not sit right on it.
constexpr double kAimBudget = 0.9;
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { AdaptiveFrameRate::Reset(); });

// Steps of `step` from `from` down to `to`, the last one shorter where the gap is not a whole number of
// steps (0 when `to` is not below `from`).
int StepsBetween(float from, float to, float step) {
  if (step <= 0.0f || to >= from - kEpsilon) return 0;
  return static_cast<int>(std::ceil((from - to) / step - kEpsilon));
}

// Steps of `step` that take `scale` down to what a window `ratio` x its budget predicts will fit, when the
// cost follows the pixels drawn (the square of the scale); at least one.
int StepsToFit(float scale, double ratio, float step) {
  if (step <= 0.0f || scale <= 0.0f) return 1;
  const double fit = static_cast<double>(scale) * std::sqrt(kAimBudget / std::max(ratio, 1e-6));
  const double steps = std::ceil((static_cast<double>(scale) - fit) / static_cast<double>(step) - kEpsilon);
  return std::max(1, static_cast<int>(steps));
}
}  // namespace

float GovernedScale(float base, int steps, int deep, const FrameRateGovernorSettings& s) {
  float scale = base;
  if (steps > 0)
    scale = std::max(std::min(base, s.scaleFloor), base - static_cast<float>(steps) * s.scaleStep);
  if (deep > 0)
    scale = std::max(std::min(scale, s.scaleMinimum), scale - static_cast<float>(deep) * s.scaleStep);
  return scale;
}

FrameRateGovernor::FrameRateGovernor(FrameRateGovernorSettings settings)
    : settings_(settings), calm_needed_(settings.calmWindows) {
  settings_.minWindowFrames = std::max(1, settings_.minWindowFrames);
  window_.reserve(256);
  scratch_.reserve(256);
}

void FrameRateGovernor::SetKnobs(FrameRateKnobs knobs) {
  knobs_ = std::move(knobs);
  Apply(true);
}

void FrameRateGovernor::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  steps_ = deep_ = 0;
  aa_off_ = capped_ = false;
  settle_ = window_time_ = 0.0;
  calm_ = 0;
  calm_needed_ = settings_.calmWindows;
  window_.clear();
  Apply(false);
}

int FrameRateGovernor::MaxSteps() const {
  return StepsBetween(base_, settings_.scaleFloor, settings_.scaleStep);
}

int FrameRateGovernor::MaxDeep() const {
  return StepsBetween(std::min(base_, settings_.scaleFloor), settings_.scaleMinimum, settings_.scaleStep);
}

void FrameRateGovernor::SetQuality(float base_scale, bool antialiased) {
  base_ = base_scale;
  antialiased_ = antialiased;
  steps_ = std::min(steps_, MaxSteps());
  deep_ = std::min(deep_, MaxDeep());
  if (!antialiased_) aa_off_ = false;
  Apply(false);
}

float FrameRateGovernor::RenderScale(float base) const {
  if (!enabled_) return base;
  return GovernedScale(base, steps_, deep_, settings_);
}

void FrameRateGovernor::AddFrame(double busy_seconds, double interval_seconds) {
  if (!enabled_ || !std::isfinite(busy_seconds) || busy_seconds < 0.0) return;
  const double interval =
      std::isfinite(interval_seconds) ? std::max(interval_seconds, busy_seconds) : busy_seconds;
  if (settle_ > 0.0) {
    settle_ -= interval;
    return;
  }
  window_.push_back(busy_seconds);
  window_time_ += interval;
  if (window_time_ < settings_.windowSeconds || static_cast<int>(window_.size()) < settings_.minWindowFrames)
    return;
  scratch_.assign(window_.begin(), window_.end());
  const auto at = scratch_.begin() + static_cast<std::ptrdiff_t>((scratch_.size() * 3) / 4);
  std::nth_element(scratch_.begin(), at, scratch_.end());
  window_.clear();
  window_time_ = 0.0;
  Decide(*at);
}

void FrameRateGovernor::Decide(double p75) {
  ++since_raise_;
  const double target = 1.0 / settings_.targetFps;
  const double capped = settings_.cappedFps > 0 ? 1.0 / settings_.cappedFps : target;
  const double budget = capped_ ? capped : target;
  if (p75 > settings_.overBudget * budget) {
    calm_ = 0;
    if (StepDown(p75 / budget)) {
      if (since_raise_ <= kSeeSawWindows) calm_needed_ = std::min(kMaxCalmWindows, calm_needed_ * 2);
      Changed();
    }
    return;
  }
  // The step up must fit the budget of the rung it returns to: below the floor the cap stays.
  const double up_budget = deep_ > 0 ? capped : target;
  if (p75 < settings_.underBudget * up_budget) {
    if (++calm_ >= calm_needed_) {
      calm_ = 0;
      if (StepUp()) {
        since_raise_ = 0;
        Changed();
      }
    }
  } else {
    calm_ = 0;
  }
}

bool FrameRateGovernor::StepDown(double ratio) {
  if (steps_ < MaxSteps()) {
    const float before = GovernedScale(base_, steps_, deep_, settings_);
    steps_ = std::min(MaxSteps(), steps_ + StepsToFit(before, ratio, settings_.scaleStep));
    const float after = GovernedScale(base_, steps_, deep_, settings_);
    const double predicted =
        ratio * static_cast<double>(after * after) / static_cast<double>(before * before);
    // Predicted not to fit even at the floor: anti-aliasing goes too.
    if (steps_ == MaxSteps() && predicted > settings_.overBudget && antialiased_) aa_off_ = true;
    return true;
  }
  if (antialiased_ && !aa_off_) {
    aa_off_ = true;
    return true;
  }
  if (!capped_ && settings_.cappedFps > 0) {
    capped_ = true;
    return true;
  }
  if (deep_ < MaxDeep()) {
    const float before = GovernedScale(base_, steps_, deep_, settings_);
    deep_ = std::min(MaxDeep(), deep_ + StepsToFit(before, ratio, settings_.scaleStep));
    return true;
  }
  return false;
}

bool FrameRateGovernor::StepUp() {
  if (deep_ > 0) {
    --deep_;
  } else if (capped_) {
    capped_ = false;
  } else if (aa_off_) {
    aa_off_ = false;
  } else if (steps_ > 0) {
    --steps_;
  } else {
    return false;
  }
  return true;
}

void FrameRateGovernor::Changed() {
  settle_ = settings_.settleSeconds;
  window_.clear();
  window_time_ = 0.0;
  Apply(false);
}

void FrameRateGovernor::Apply(bool force) {
  if (force) applied_ = Applied{};
  if (applied_.steps != steps_ || applied_.deep != deep_) {
    applied_.steps = steps_;
    applied_.deep = deep_;
    if (knobs_.renderScale) knobs_.renderScale(steps_, deep_);
  }
  if (applied_.aa != static_cast<int>(aa_off_)) {
    applied_.aa = static_cast<int>(aa_off_);
    if (knobs_.antialiasing) knobs_.antialiasing(aa_off_);
  }
  if (applied_.cap != frameCap()) {
    applied_.cap = frameCap();
    if (knobs_.frameCap) knobs_.frameCap(frameCap());
  }
}

// No smoothing at all: the rung is there because the frame does not fit, and every mode costs something
// (the edge filter most on a software rasteriser: with software GL on two cores a frame with it worked
// ~80 ms, without ~20 ms; the outline strips least, about a millisecond).
AntialiasMode LoweredAntialiasing(AntialiasMode) { return AntialiasMode::None; }

float AdaptiveFrameRate::ScaleFor(float base) {
  if (!enabled) return base;
  return GovernedScale(base, scaleSteps, deepSteps, settings);
}

FrameRateKnobs AdaptiveFrameRate::Knobs(const FrameRateGovernorSettings& governed) {
  settings = governed;
  FrameRateKnobs k;
  k.renderScale = [](int steps, int deep) {
    scaleSteps = steps;
    deepSteps = deep;
  };
  k.antialiasing = [](bool off) { antialiasOff = off; };
  k.frameCap = [](int fps) { frameCap = fps; };
  return k;
}

void AdaptiveFrameRate::Reset() {
  enabled = true;
  scaleSteps = deepSteps = 0;
  antialiasOff = false;
  settings = FrameRateGovernorSettings{};
  frameCap = 0;
  drawnScale = 1.0f;
}

}  // namespace rk
