// The endless run as a whole, headless:
// - one frame (input, logic, routines, physics steps, rays, contacts) with the dense traffic schedule
//   (truckORtankstate_Traffic) running and the autopilot driving; per-frame median and 99th percentile in
//   microseconds, goal median <= 500 us on one core;
// - ten minutes of driving played by the autopilot at 60 frames a second, run after run as a player would
// (two
//   free revives a run, then the game-over panel and the next run): driving frames (the run on screen, no
//   panel) and idle frames (panels, menu, loading) are counted apart, and the play goes on until 36,000
//   driving frames are done; goal 10 minutes of driving in at most 1 s of wall time (600x real time);
// - heap allocations per frame once the pools have warmed up (operator new and Bullet's own), goal 0.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/game_app.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "world/car_spawner.h"
#include "world/object_pool.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// Bullet's allocator is hooked before any physics world exists.
[[maybe_unused]] const bool g_counting_bullet = (rk::CountBulletAllocations(), true);

// A headless game in scene 3 on a data directory of its own, played by an autopilot that by default always
// takes the free revive (so the run goes on however long the benchmark runs).
class EndlessRun {
 public:
  explicit EndlessRun(const char* name, int revives_per_run = -1)
      : dir_(std::filesystem::temp_directory_path() /
             (std::string("rk-bench-") + name + "-" + std::to_string(static_cast<long>(::getpid())))) {
    rk::log::set_quiet(true);
    std::filesystem::remove_all(dir_);
    rk::HostOptions o;
    o.headless = true;
    o.quiet = true;
    o.scene = "3";
    o.dt = kDt;
    o.seed = 11;
    o.data_dir = dir_.string();
    app_ = std::make_unique<rk::GameApp>(o);
    rk::AutopilotSettings s;
    s.revivesPerRun = revives_per_run;
    autopilot_ = std::make_unique<rk::Autopilot>(s);
    app_->AddFrameListener(autopilot_.get());
    app_->Start();
  }
  ~EndlessRun() {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(kDt);
  }
  // Plays until the autopilot has tapped to play, then switches the traffic to the dense schedule.
  void StartDense() {
    for (int i = 0; i < 20 * 60 &&
                    !(rk::Endlessgameplaymanger::instance && rk::Endlessgameplaymanger::instance->stargame);
         ++i)
      Frames(1);
    if (rk::CarSpawner* s = rk::CarSpawner::instance) s->truckORtankstate_Traffic();
  }
  const rk::Autopilot& autopilot() const { return *autopilot_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<rk::GameApp> app_;
  std::unique_ptr<rk::Autopilot> autopilot_;
};

int ActiveTraffic() {
  const rk::ObjectPool* pool =
      rk::Engine::has_current() ? rk::Engine::current().FindObjectOfType<rk::ObjectPool>() : nullptr;
  return pool ? pool->madeCount() - pool->parkedCount() : 0;
}

void BM_EndlessFrameDense(benchmark::State& state) {
  EndlessRun run("frame");
  run.StartDense();
  run.Frames(30 * 60);  // the dense waves fill the road
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    run.Frames(1);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["traffic_active"] = ActiveTraffic();
}
BENCHMARK(BM_EndlessFrameDense)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_AutopilotTenMinutesDriving(benchmark::State& state) {
  constexpr uint64_t kDrivingFrames = 10 * 60 * 60;
  constexpr uint64_t kMostFrames = 4 * kDrivingFrames;  // a game that stops letting it drive still ends
  for (auto _ : state) {
    EndlessRun run("tenmin", rk::AutopilotSettings{}.revivesPerRun);
    const rk::Autopilot::Counters& c = run.autopilot().counters();
    while (c.drivingFrames < kDrivingFrames && c.drivingFrames + c.idleFrames < kMostFrames) run.Frames(1);
    state.counters["driving_frames"] = static_cast<double>(c.drivingFrames);
    state.counters["idle_frames"] = static_cast<double>(c.idleFrames);
    state.counters["runs_started"] = static_cast<double>(c.runsStarted);
    state.counters["runs_ended"] = static_cast<double>(c.runsEnded);
    state.counters["revives"] = static_cast<double>(c.revives);
    state.counters["lane_changes"] = static_cast<double>(c.laneChanges);
  }
}
BENCHMARK(BM_AutopilotTenMinutesDriving)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EndlessAllocationsPerFrame(benchmark::State& state) {
  EndlessRun run("allocs");
  run.StartDense();
  run.Frames(120 * 60);  // two minutes of dense traffic: every kind has as many copies as it will need
  const uint64_t before = rk::bench::allocation_count(), bullet_before = rk::BulletAllocations();
  uint64_t frames = 0;
  for (auto _ : state) {
    run.Frames(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(rk::bench::allocation_count() - before) / static_cast<double>(frames);
  state.counters["bt_allocs_per_frame"] =
      static_cast<double>(rk::BulletAllocations() - bullet_before) / static_cast<double>(frames);
}
BENCHMARK(BM_EndlessAllocationsPerFrame)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
