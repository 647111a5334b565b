// The menu and the garage, headless:
// - cold start to the menu: a new app on a data directory where the policy was accepted, from its start
//   until the menu scene has run its first frame (the boot scene, its services, the menu's build);
// - building the menu scene: loading scene 1 from the menu and its first frame; goal <= 50 ms;
// - the idle menu frame: the main menu shown, nothing pressed; median and 99th percentile per frame in
//   microseconds, and heap allocations per frame;
// - the showroom frame: the showroom screen with its turntable turning, the same figures;
// - building the garage scene and its first frame, and the garage's frame with the platform turning.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "frontend/menu_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"
#include "timing.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

rk::HostOptions Options(const std::string& data_dir, const std::string& scene) {
  rk::HostOptions o = rk::support::HeadlessOptions(data_dir, scene);
  o.dt = kDt;
  o.seed = 3;
  o.seconds = 3600.0;  // the host runs frames for as long as a benchmark asks
  o.online = false;
  // A claim made an hour ago: the daily reward does not open over the menu.
  o.clock = "2026-12-25T10:00:00Z";
  return o;
}

// A data directory whose store already holds an accepted policy and today's daily claim.
void Seed(const std::string& data_dir) {
  rk::support::GameHarness game(Options(data_dir, "1"), {});
  rk::ProgressStore& store = rk::ProgressPrefs::Get();
  store.SetString("Policy", "yes");
  store.SetString("lastClaimTime", "2026-12-25T09:00:00Z");
  game.Frames(1);
}

void BM_ColdStartToMenu(benchmark::State& state) {
  rk::support::TempDir dir("rk-bench-menu");
  const std::string data = (dir.path() / "data").string();
  Seed(data);
  std::vector<double> ms;
  for (auto _ : state) {
    std::optional<rk::support::GameHarness> game;  // its closing is not timed
    int frames = 0;
    ms.push_back(rk::bench::Millis([&] {
      game.emplace(Options(data, ""));
      while (rk::SceneManager::ActiveSceneIndex() != 1 && frames < 600) {
        game->Frames(1);
        ++frames;
      }
      game->Frames(1);
    }));
    state.counters["frames_to_menu"] = frames;
  }
  rk::bench::ReportMedianAndP99(state, ms, "ms");
}
BENCHMARK(BM_ColdStartToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildMenuScene(benchmark::State& state) {
  rk::support::GameHarness game(Options("", "1"), {});
  game.Frames(2);
  std::vector<double> ms;
  for (auto _ : state) {
    ms.push_back(rk::bench::Millis([&] {
      rk::SceneManager::LoadScene(1);
      game.Frames(1);
    }));
  }
  rk::bench::ReportMedianAndP99(state, ms, "ms");
  state.counters["objects"] = static_cast<double>(game.engine().objects().size());
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond)->Iterations(20);

// Frames of a running game, timed one at a time after a warm-up.
void TimeFrames(benchmark::State& state, rk::support::GameHarness& game) {
  game.Frames(120);
  std::vector<double> us;
  us.reserve(1 << 16);
  const uint64_t before = rk::bench::allocation_count();
  uint64_t frames = 0;
  for (auto _ : state) {
    us.push_back(rk::bench::Micros([&] { game.Frames(1); }));
    ++frames;
  }
  rk::bench::ReportMedianAndP99(state, us, "us");
  state.counters["allocs_per_frame"] =
      static_cast<double>(rk::bench::allocation_count() - before) / static_cast<double>(frames);
}

void BM_IdleMenuFrame(benchmark::State& state) {
  rk::support::GameHarness game(Options("", "1"), {});
  game.Frames(2);
  TimeFrames(state, game);
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ShowroomFrame(benchmark::State& state) {
  rk::support::GameHarness game(Options("", "1"), {});
  game.Frames(2);
  if (rk::MenuManager* m = rk::MenuManager::Instance) m->Play();
  TimeFrames(state, game);
}
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_BuildGarageScene(benchmark::State& state) {
  rk::support::GameHarness game(Options("", "Garage"), {});
  game.Frames(2);
  std::vector<double> ms;
  for (auto _ : state) {
    ms.push_back(rk::bench::Millis([&] {
      rk::SceneManager::LoadScene("Garage");
      game.Frames(1);
    }));
  }
  rk::bench::ReportMedianAndP99(state, ms, "ms");
}
BENCHMARK(BM_BuildGarageScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GarageFrame(benchmark::State& state) {
  rk::support::GameHarness game(Options("", "Garage"), {});
  game.Frames(2);
  TimeFrames(state, game);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
