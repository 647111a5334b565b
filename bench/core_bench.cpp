// One engine frame: 1,000 objects each with an Update, and 500 routines waiting on game time.
// Reports heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "engine_frames.h"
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

// Warm-up: warm up: Start, list growth.
void RunFrames(benchmark::State& state, rk::Engine& engine) { rk::bench::RunEngineFrames(state, engine, 10); }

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
