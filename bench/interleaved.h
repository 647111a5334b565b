#pragma once
// Two sides of a yardstick timed like for like: blocks of calls on each side, the side that goes first
// alternating from block to block, so the machine's noise falls on both; each block gives one ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace rk::bench {

// The value at fraction `q` (0..1) of the sorted series; 0 for an empty one.
inline double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

struct InterleavedTimes {
  std::vector<double> ratios;   // ours ÷ base, one per block
  std::vector<double> ours_us;  // microseconds per call, one per block
  std::vector<double> base_us;
};

// Times `blocks` blocks of `calls` calls of `ours()` and of `base()`; `after_block()` runs after each block,
// outside the timed parts.
template <class Ours, class Base, class AfterBlock>
InterleavedTimes TimeInterleaved(int blocks, int calls, Ours&& ours, Base&& base, AfterBlock&& after_block) {
  const auto seconds = [calls](auto& side) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) side();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  InterleavedTimes out;
  for (int b = 0; b < blocks; ++b) {
    double t_ours = 0.0, t_base = 0.0;
    if (b % 2 == 0) {
      t_ours = seconds(ours);
      t_base = seconds(base);
    } else {
      t_base = seconds(base);
      t_ours = seconds(ours);
    }
    out.ratios.push_back(t_ours / t_base);
    out.ours_us.push_back(t_ours * 1e6 / calls);
    out.base_us.push_back(t_base * 1e6 / calls);
    after_block();
  }
  return out;
}

// Prints "NAME  ours us / base us = ratio (middle half …)" with the goal's verdict when `goal` is set;
// returns the median ratio.
inline double PrintRatio(const char* name, int name_width, const InterleavedTimes& t, bool goal,
                         double goal_ratio) {
  const double median = Quantile(t.ratios, 0.5);
  std::printf("%-*s %7.1f us / %7.1f us = %.2fx  (middle half %.2f-%.2fx)", name_width, name,
              Quantile(t.ours_us, 0.5), Quantile(t.base_us, 0.5), median, Quantile(t.ratios, 0.25),
              Quantile(t.ratios, 0.75));
  if (goal) std::printf("  goal <= %.1fx: %s", goal_ratio, median <= goal_ratio ? "met" : "MISSED");
  std::printf("\n");
  return median;
}

}  // namespace rk::bench
