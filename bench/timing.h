#pragma once
// How the whole-run benchmarks time a call and sum up a series of times: the wall time of one call, and
// the median and 99th percentile of the series.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace rk::bench {

// Microseconds of wall time the call took.
template <class F>
double Micros(F&& call) {
  const auto t0 = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Milliseconds of wall time the call took.
template <class F>
double Millis(F&& call) {
  return Micros(call) / 1000.0;
}

// Sorts `values` and sets the counters "median_<unit>" and "p99_<unit>" (the 99th percentile: the largest
// value of a series shorter than a hundred). An empty series sets nothing.
inline void ReportMedianAndP99(benchmark::State& state, std::vector<double>& values,
                               const std::string& unit) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  state.counters["median_" + unit] = values[values.size() / 2];
  state.counters["p99_" + unit] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

}  // namespace rk::bench
