// The career's city, headless:
// - building the whole city: loading scene 2 (the map read and checked, roads, kerbs, buildings, places,
//   signals, pedestrians, map traffic, levels and panels) and its first frame; goal <= 300 ms;
// - the frame at the busiest junction: the rickshaw with its engine running at the Temple junction (the
//   rules of its trigger volumes, the vehicle, every map vehicle of the city with its forward ray, every
//   signal, every pedestrian), median and 99th percentile per frame in microseconds, and heap allocations
//   per frame; goal median <= 0.3 ms on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "career/gameplay_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "support/game_harness.h"
#include "timing.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

rk::HostOptions Options() {
  rk::HostOptions o = rk::support::HeadlessOptions("", "2");
  o.dt = kDt;
  o.seed = 5;
  return o;
}

void StartLevel(rk::support::GameHarness& game, int level) {
  rk::ProgressStore& store = rk::ProgressPrefs::Get();
  store.SetString("Mode", "Career");
  store.SetInt("LevelSelect", level);
  rk::SceneManager::LoadScene(2);
  game.Frames(2);
}

void BM_BuildTheCity(benchmark::State& state) {
  rk::support::GameHarness game(Options(), {});
  std::vector<double> ms;
  for (auto _ : state) {
    ms.push_back(rk::bench::Millis([&] { StartLevel(game, 4); }));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["objects"] = static_cast<double>(game.engine().objects().size());
}
BENCHMARK(BM_BuildTheCity)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BusiestJunctionFrame(benchmark::State& state) {
  rk::support::GameHarness game(Options(), {});
  StartLevel(game, 4);
  if (rk::Vehicle* v = rk::Vehicle::playerVehicle) {
    // On the road from the Station, 12 m short of the Temple junction's stop line, facing north.
    v->transform().setPosition({198.0f, 1.0f, 175.0f});
    v->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
  }
  game.Frames(120);
  std::vector<double> us;
  const uint64_t before = rk::bench::allocation_count();
  for (auto _ : state) {
    us.push_back(rk::bench::Micros([&] { game.Frames(1); }));
  }
  rk::bench::ReportMedianAndP99(state, us, "us");
  state.counters["allocs_per_frame"] =
      static_cast<double>(rk::bench::allocation_count() - before) / static_cast<double>(us.size());
}
BENCHMARK(BM_BusiestJunctionFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
