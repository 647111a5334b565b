#include "platform/render/frame_rate_governor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_settings.h"

namespace rk {
namespace {
constexpr float kEpsilon = 1e-4f;
constexpr int kMaxCalmWindows = 16;
constexpr int kSeeSawWindows = 2;  // a step down this soon after a step up means the step up was too early
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { AdaptiveFrameRate::Reset(); });
}  // namespace

FrameRateGovernor::FrameRateGovernor(FrameRateGovernorSettings settings)
    : settings_(settings), calm_needed_(settings.calmWindows) {
  settings_.windowFrames = std::max(1, settings_.windowFrames);
  window_.reserve(static_cast<size_t>(settings_.windowFrames));
  scratch_.reserve(static_cast<size_t>(settings_.windowFrames));
}

void FrameRateGovernor::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  steps_ = 0;
  capped_ = false;
  settle_ = calm_ = 0;
  calm_needed_ = settings_.calmWindows;
  window_.clear();
}

int FrameRateGovernor::MaxSteps() const {
  if (settings_.scaleStep <= 0.0f || base_ <= settings_.scaleFloor) return 0;
  return static_cast<int>(std::floor((base_ - settings_.scaleFloor) / settings_.scaleStep + kEpsilon));
}

void FrameRateGovernor::SetBaseScale(float base) {
  base_ = base;
  steps_ = std::min(steps_, MaxSteps());
}

float FrameRateGovernor::RenderScale(float base) const {
  if (!enabled_ || steps_ == 0) return base;
  return std::max(std::min(base, settings_.scaleFloor),
                  base - static_cast<float>(steps_) * settings_.scaleStep);
}

void FrameRateGovernor::AddFrame(double busy_seconds) {
  if (!enabled_ || !std::isfinite(busy_seconds) || busy_seconds < 0.0) return;
  window_.push_back(busy_seconds);
  if (static_cast<int>(window_.size()) < settings_.windowFrames) return;
  Decide();
  window_.clear();
}

void FrameRateGovernor::Decide() {
  ++since_raise_;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  scratch_.assign(window_.begin(), window_.end());
  const auto at = scratch_.begin() + static_cast<std::ptrdiff_t>((scratch_.size() * 3) / 4);
  std::nth_element(scratch_.begin(), at, scratch_.end());
  const double p75 = *at;
  const double budget = 1.0 / settings_.targetFps;
  if (p75 > settings_.overBudget * budget) {
    calm_ = 0;
    StepDown();
  } else if (p75 < settings_.underBudget * budget) {
    if (++calm_ >= calm_needed_) {
      calm_ = 0;
      StepUp();
    }
  } else {
    calm_ = 0;
  }
}

void FrameRateGovernor::StepDown() {
  if (steps_ < MaxSteps()) {
    ++steps_;
  } else if (!capped_) {
    capped_ = true;
  } else {
    return;
  }
  if (since_raise_ <= kSeeSawWindows) calm_needed_ = std::min(kMaxCalmWindows, calm_needed_ * 2);
  settle_ = 1;
}

void FrameRateGovernor::StepUp() {
  if (capped_) {
    capped_ = false;
  } else if (steps_ > 0) {
    --steps_;
  } else {
    return;
  }
  since_raise_ = 0;
  settle_ = 1;
}

float AdaptiveFrameRate::ScaleFor(float base) {
  if (!enabled || scaleSteps <= 0) return base;
  return std::max(std::min(base, scaleFloor), base - static_cast<float>(scaleSteps) * scaleStep);
}

void AdaptiveFrameRate::Publish(const FrameRateGovernor& governor) {
  const bool on = governor.enabled();
  scaleSteps = on ? governor.stepsDown() : 0;
  scaleStep = governor.settings().scaleStep;
  scaleFloor = governor.settings().scaleFloor;
  frameCap = on ? governor.frameCap() : 0;
}

void AdaptiveFrameRate::Reset() {
  enabled = true;
  scaleSteps = 0;
  frameCap = 0;
  drawnScale = 1.0f;
}

}  // namespace rk
