#pragma once
// What runs the game's frames for the scenario runner: the host loop (app/host_loop.h). Commands that
// take time ask it for frames; the loop's clock decides what a second is (a fixed step counts its frames
// in advance, the real clock lets the time pass).
#include <cstdint>

namespace rk {

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // Runs up to `n` frames; fewer when the run ends first (quit, the window closed).
  virtual void RunFrames(uint64_t n) = 0;
  // Runs frames for `seconds` of the clock. False, with no frame run, when that is more frames than a run
  // can count (kMaxFrames).
  virtual bool RunSeconds(double seconds) = 0;
  // Frames run so far in this host run (restarts included).
  virtual uint64_t frames() const = 0;
};

}  // namespace rk
