#pragma once
// A height profile over a normalised time 0..1: keys (time, value) joined by straight lines, flat before
// the first key and after the last. Arc flights sample it and multiply the value by their lift (units).
// No keys reads 0 everywhere. The keys live inside the curve, so copying one (each flight takes its own)
// allocates nothing.
#include <array>
#include <cstddef>
#include <initializer_list>

namespace rk {

struct HopCurveKey {
  float time = 0.0f;   // normalised time, 0..1
  float value = 0.0f;  // height factor
};

class HopCurve {
 public:
  static constexpr std::size_t kMaxKeys = 8;

  HopCurve() = default;
  // Keys sorted by time; those beyond kMaxKeys are dropped.
  HopCurve(std::initializer_list<HopCurveKey> keys);

  float Evaluate(float t) const;
  std::size_t size() const { return count_; }
  const HopCurveKey& operator[](std::size_t i) const { return keys_[i]; }

  // A single arch: 0 at the start, `peak` at the middle, 0 at the end.
  static HopCurve Arch(float peak = 1.0f);

 private:
  std::array<HopCurveKey, kMaxKeys> keys_{};
  std::size_t count_ = 0;
};

}  // namespace rk
