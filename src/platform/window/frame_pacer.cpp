#include "platform/window/frame_pacer.h"

#include <chrono>
#include <thread>

namespace rk {

double FramePacer::NextDeadline(double now, int fps) {
  if (fps <= 0) {
    deadline_ = now;
    return now;
  }
  const double period = 1.0 / fps;
  // On schedule: one period after the last deadline. Late by more than a period: start again from now.
  if (deadline_ < 0.0 || now - deadline_ > period)
    deadline_ = now + period;
  else
    deadline_ += period;
  return deadline_;
}

double MonotonicSeconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

namespace {
double g_slept = 0.0;
}  // namespace

void SleepUntil(double deadline) {
  const double start = MonotonicSeconds();
  const double wait = deadline - start;
  if (wait <= 0.0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  g_slept += MonotonicSeconds() - start;
}

double SleptSeconds() { return g_slept; }

}  // namespace rk
