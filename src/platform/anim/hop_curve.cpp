#include "platform/anim/hop_curve.h"

#include <cstddef>

namespace rk {

float HopCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const HopCurveKey& b = keys[i];
    if (t > b.time) continue;
    const HopCurveKey& a = keys[i - 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
  }
  return keys.back().value;
}

HopCurve HopCurve::Arch(float peak) { return HopCurve{{{0.0f, 0.0f}, {0.5f, peak}, {1.0f, 0.0f}}}; }

}  // namespace rk
