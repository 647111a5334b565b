#pragma once
// Times whole engine frames of 1/60 s after a warm-up, and reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/engine.h"

namespace rk::bench {

inline void RunEngineFrames(benchmark::State& state, Engine& engine, int warm_up_frames) {
  for (int i = 0; i < warm_up_frames; ++i) engine.Frame(1.0 / 60.0);
  const uint64_t before = allocation_count();
  uint64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocation_count() - before) / static_cast<double>(frames);
}

}  // namespace rk::bench
