#pragma once
// Paces the desktop loop to Application::targetFrameRate with vsync off: each frame has a deadline one
// period after the previous one; a frame that ran late moves the schedule instead of rushing the next
// frames to catch up. Times are seconds on a monotonic clock.
namespace rk {

class FramePacer {
 public:
  // The moment the frame that starts at `now` should end, for `fps` frames a second. `fps` <= 0 means
  // unlimited: the deadline is `now`.
  double NextDeadline(double now, int fps);
  void Reset() { deadline_ = -1.0; }

 private:
  double deadline_ = -1.0;
};

// Sleeps the calling thread until the monotonic clock reads `deadline` (seconds, as MonotonicSeconds).
void SleepUntil(double deadline);
// Seconds SleepUntil has slept so far in this process (a frame's busy time is its length without them).
double SleptSeconds();
double MonotonicSeconds();

}  // namespace rk
