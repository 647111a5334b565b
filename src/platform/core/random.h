#pragma once
// The one seeded random generator of the game. Integers are drawn from [lo, hi), floats from [lo, hi].
// The algorithm is our own (not the standard library's distributions) so a seed replays the same game on
// every compiler.
#include <cstdint>

namespace rk {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // lo <= n < hi; returns lo when hi <= lo.
  static int Range(int lo, int hi);
  // lo <= x <= hi (either order of bounds).
  static float Range(float lo, float hi);
  // 0 <= x <= 1.
  static float value();
  static uint64_t NextBits();
};

}  // namespace rk
