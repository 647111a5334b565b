#include "app/frame_clock.h"

#include <algorithm>

#include "app/host_options.h"
#include "app/replay_log.h"
#include "platform/core/app_settings.h"
#include "platform/render/frame_rate_governor.h"
#include "platform/window/frame_pacer.h"

namespace rk {

std::optional<uint64_t> FixedClock::FramesIn(double seconds) const { return rk::FramesIn(seconds, dt_); }

struct RealClock::Pacing {
  FramePacer pacer;
  double last = 0.0;
  double frame_start = -1.0;  // < 0 before the first frame
};

RealClock::RealClock() : pacing_(std::make_unique<Pacing>()) {}
RealClock::~RealClock() = default;

double RealClock::NextStep() {
  Pacing& p = *pacing_;
  const bool first = p.frame_start < 0.0;
  // The frame-rate governor's steady cap, where it holds one, paces below the game's target.
  int fps = Application::targetFrameRate;
  if (const int cap = AdaptiveFrameRate::frameCap; cap > 0 && (fps <= 0 || fps > cap)) fps = cap;
  if (!first) SleepUntil(p.pacer.NextDeadline(p.frame_start, fps));
  p.frame_start = MonotonicSeconds();
  // The first frame starts the clock: the start-up before it (scene, sound) is no game time.
  if (first) p.last = p.frame_start;
  const double dt = std::clamp(p.frame_start - p.last, 0.0, kMaxFrameSeconds);
  p.last = p.frame_start;
  return dt;
}

double ReplayClock::NextStep() { return log_.StepOf(++frame_); }

}  // namespace rk
