#pragma once
// What the soak runs (tests/soak) share: their numeric command-line options, a seeded generator of their
// own (the game's stays as the run draws it), the invariant checker's failure naming the frame and the game
// time, the pool check every soak makes, and the exit status.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/frame_listener.h"
#include "platform/core/time.h"
#include "world/object_pool.h"

namespace rk::support {

// The number after `name` on the command line into *out. False when it is there but is not a number
// (the whole word); a missing option leaves *out as it was.
inline bool SoakArg(int argc, char** argv, std::string_view name, double* out) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) {
      const std::string_view v = argv[i + 1];
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
      return ec == std::errc() && end == v.data() + v.size();
    }
  return true;
}

// xorshift64: the same sequence for the same seed on every machine.
class SoakRng {
 public:
  explicit SoakRng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // In [0, 1).
  double Unit() {
    state_ ^= state_ << 13, state_ ^= state_ >> 7, state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53);
  }
  // In [lo, hi).
  int Range(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo)); }

 private:
  uint64_t state_;
};

// A listener that checks a run's invariants after every frame. The first broken one is kept in
// `failure` ("frame N (game time T s): what"); a checker counts its frames in frame_ and checks nothing
// more once it has failed.
class InvariantChecker : public FrameListener {
 public:
  void Fail(const std::string& what) {
    if (failure.empty())
      failure = "frame " + std::to_string(frame_) + " (game time " + std::to_string(Time::timeAsDouble) +
                " s): " + what;
  }
  bool failed() const { return !failure.empty(); }
  // True when lo <= value <= hi; otherwise false, failing with "<what> <value> outside [lo, hi]" (a value
  // that is not a number is outside every range).
  bool Within(std::string_view what, double value, double lo, double hi) {
    if (value >= lo && value <= hi) return true;
    Fail(std::string(what) + " " + std::to_string(value) + " outside [" + std::to_string(lo) + ", " +
         std::to_string(hi) + "]");
    return false;
  }

  std::string failure;

 protected:
  uint64_t frame_ = 0;
};

// True when one copy stands twice in a pooled kind's parked copies.
inline bool ParkedTwice(const poolObject& kind) {
  for (size_t i = 0; i < kind.storage.size(); ++i)
    for (size_t j = i + 1; j < kind.storage.size(); ++j)
      if (kind.storage[i].get() && kind.storage[i].get() == kind.storage[j].get()) return true;
  return false;
}

// The soak's exit status: 1 with the failure on stderr, 0 when every invariant held.
inline int SoakStatus(const InvariantChecker& checks) {
  if (!checks.failed()) return 0;
  std::fprintf(stderr, "soak: %s\n", checks.failure.c_str());
  return 1;
}

}  // namespace rk::support
