// One engine frame: 1,000 objects each with an Update, and 500 routines waiting on game time.
// Reports heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

class Spinner : public rk::Component {
 public:
  float angle = 0.0f;  // degrees
  void Update() override { angle += 90.0f * rk::Time::deltaTime; }
};

class Waiter : public rk::Component {
 public:
  int wakes = 0;
  rk::Routine Loop() {
    while (true) {
      co_await rk::seconds(1000.0f);
      ++wakes;
    }
  }
};

void RunFrames(benchmark::State& state, rk::Engine& engine) {
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);  // warm up: Start, list growth
  const uint64_t before = rk::bench::allocation_count();
  uint64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(rk::bench::allocation_count() - before) / static_cast<double>(frames);
}

void BM_Frame1000Updates(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.CreateObject("spinner")->AddComponent<Spinner>();
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame1000Updates);

void BM_Frame500WaitingRoutines(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 500; ++i) {
    auto* w = engine.CreateObject("waiter")->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame500WaitingRoutines);

}  // namespace

BENCHMARK_MAIN();
