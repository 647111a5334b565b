/*
 * Holds one process-wide generator state: a seed is expanded into four words, NextBits steps them,
 * and every draw, integer or float, takes its bits from that one sequence, so the order and number
 * of draws decide what comes next.
 */
#include "platform/core/random.h"

namespace rk {
namespace {
// xoshiro256** seeded by splitmix64.
struct State {
  uint64_t s[4];
  uint64_t seed;
};
State g{{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}, 0};

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  g.seed = seed;
  uint64_t x = seed;
  // splitmix advances x on each pass, so the four words differ even for seed 0; an all-zero state
  // would yield zeros forever.
  for (auto& word : g.s) word = splitmix(x);
}

uint64_t Random::seed() { return g.seed; }

uint64_t Random::NextBits() {
  const uint64_t result = rotl(g.s[1] * 5, 7) * 9;
  const uint64_t t = g.s[1] << 17;
  g.s[2] ^= g.s[0];
  g.s[3] ^= g.s[1];
  g.s[1] ^= g.s[2];
  g.s[0] ^= g.s[3];
  g.s[2] ^= t;
  g.s[3] = rotl(g.s[3], 45);
  return result;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening first avoids int overflow: from -2000000000 to 2000000000 the span is 4000000000.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextBits();
  while (r >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 bits, both ends included.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace rk
