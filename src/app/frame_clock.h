#pragma once
// The host loop's clock: the step of each frame. Three kinds: a fixed step (headless, benchmarks), the real
// clock paced to Application::targetFrameRate (the desktop game), and the steps a replay recorded.
#include <cstdint>
#include <memory>
#include <optional>

namespace rk {

struct ReplayLog;

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The step of the frame about to run, in seconds. A paced clock first waits for that frame's turn.
  virtual double NextStep() = 0;
  // The frames that make up `seconds`, when the clock knows them in advance (a fixed step: to the nearest
  // frame); nullopt when the time is measured as it passes.
  virtual std::optional<uint64_t> FramesIn(double /*seconds*/) const { return std::nullopt; }
};

class FixedClock final : public FrameClock {
 public:
  explicit FixedClock(double dt) : dt_(dt) {}
  double NextStep() override { return dt_; }
  std::optional<uint64_t> FramesIn(double seconds) const override;

 private:
  double dt_;
};

// Real time since the previous frame, at most kMaxFrameSeconds (a breakpoint or a dragged window counts as
// that long), each frame started no earlier than the pacing allows.
class RealClock final : public FrameClock {
 public:
  static constexpr double kMaxFrameSeconds = 0.25;
  RealClock();
  ~RealClock() override;
  double NextStep() override;

 private:
  struct Pacing;
  std::unique_ptr<Pacing> pacing_;
};

// The recorded step of each frame of a replay, in order (1-based frames, as the log counts them).
class ReplayClock final : public FrameClock {
 public:
  explicit ReplayClock(const ReplayLog& log) : log_(log) {}
  double NextStep() override;

 private:
  const ReplayLog& log_;
  uint64_t frame_ = 0;
};

}  // namespace rk
