/*
 * Stores a few keys in place and reads a height between them by linear interpolation; keys must
 * come sorted by time, as nothing here sorts them.
 */
#include "platform/anim/hop_curve.h"

namespace rk {

HopCurve::HopCurve(std::initializer_list<HopCurveKey> keys) {
  for (const HopCurveKey& k : keys) {
    if (count_ == kMaxKeys) break;
    keys_[count_++] = k;
  }
}

float HopCurve::Evaluate(float t) const {
  if (count_ == 0) return 0.0f;
  const HopCurveKey& first = keys_[0];
  const HopCurveKey& last = keys_[count_ - 1];
  if (t <= first.time) return first.value;
  if (t >= last.time) return last.value;
  // Stops at the first key not before t. For Arch(2) at 0.25 that is the middle key, giving 0 + 2
  // * 0.5 = 1.
  for (std::size_t i = 1; i < count_; ++i) {
    const HopCurveKey& b = keys_[i];
    if (t > b.time) continue;
    const HopCurveKey& a = keys_[i - 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
  }
  return last.value;
}

HopCurve HopCurve::Arch(float peak) { return HopCurve{{0.0f, 0.0f}, {0.5f, peak}, {1.0f, 0.0f}}; }

}  // namespace rk
