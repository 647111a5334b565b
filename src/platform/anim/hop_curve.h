#pragma once
// A height profile over a normalised time 0..1: keys (time, value) joined by straight lines, flat before
// the first key and after the last. Arc flights sample it and multiply the value by their lift (units).
// No keys reads 0 everywhere.
#include <vector>

namespace rk {

struct HopCurveKey {
  float time = 0.0f;   // normalised time, 0..1
  float value = 0.0f;  // height factor
};

struct HopCurve {
  std::vector<HopCurveKey> keys;  // sorted by time

  float Evaluate(float t) const;

  // A single arch: 0 at the start, `peak` at the middle, 0 at the end.
  static HopCurve Arch(float peak = 1.0f);
};

}  // namespace rk
