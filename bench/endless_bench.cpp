// The endless run as a whole, headless:
// - one frame (input, logic, routines, physics steps, rays, contacts) with the dense traffic schedule
//   (truckORtankstate_Traffic) running and the autopilot driving; per-frame median and 99th percentile in
//   microseconds; the dense schedule holds only about a dozen vehicles, so the density figures below carry
//   the frame's goal;
// - the same dense frame while the streamed road lays its pieces, places roadside scenery and moves a
//   theme change in; goal median <= 100 us on one core;
// - ten minutes of driving played by the autopilot at 60 frames a second, run after run as a player would
// (two
//   free revives a run, then the game-over panel and the next run): driving frames (the run on screen, no
//   panel) and idle frames (panels, menu, loading) are counted apart, and the play goes on until 36,000
//   driving frames are done; goal 10 minutes of driving in at most 1 s of wall time (600x real time);
// - heap allocations per frame once the pools have warmed up (operator new and Bullet's own), goal 0;
// - density: the endless frame with 5, 25, 50, 100 and 200 vehicles on the road (the spawner's waves are
//   thinned and the count topped up to the target before each frame, see HoldTraffic), median and 99th
//   percentile of the frames in which the rickshaw drives, and the mean count held in them; goal median <=
//   100 us at 100 vehicles on one core, and cost at most linear in the vehicle count between 25 and 200
//   (median at 200 at most 8 times the median at 25).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/object_pool.h"
#include "world/road_transitions.h"
#include "world/rood_pooling.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// Bullet's allocator is hooked before any physics world exists.
[[maybe_unused]] const bool g_counting_bullet = (rk::CountBulletAllocations(), true);

// A headless game in scene 3 on a data directory of its own, played by the seeking autopilot that by default
// always takes the free revive (so the run goes on however long the benchmark runs).
class EndlessRun {
 public:
  explicit EndlessRun(int revives_per_run = -1, bool online = false)
      : autopilot_(Settings(revives_per_run)), game_(Options(online), {&autopilot_}) {}

  void Frames(int n) { game_.Frames(static_cast<uint64_t>(n)); }
  // Plays until the autopilot has tapped to play, then switches the traffic to the dense schedule.
  void StartDense() {
    for (int i = 0; i < 20 * 60 &&
                    !(rk::Endlessgameplaymanger::instance && rk::Endlessgameplaymanger::instance->stargame);
         ++i)
      Frames(1);
    if (rk::CarSpawner* s = rk::CarSpawner::instance) s->truckORtankstate_Traffic();
  }
  const rk::Autopilot& autopilot() const { return autopilot_; }
  // Every spawn spaced by `factor` (x 10 / run speed seconds), in endless waves.
  static void SetSpacing(float factor) {
    rk::CarSpawner* s = rk::CarSpawner::instance;
    if (!s) return;
    s->minCarSpawnWait = s->maxCarSpawnWait = factor;
    s->minCarWaveWait = s->maxCarWaveWait = 0.0f;
    s->minCarsPerWave = 1000;
    s->maxCarsPerWave = 1001;
  }

 private:
  static rk::AutopilotSettings Settings(int revives_per_run) {
    rk::AutopilotSettings s;
    s.revivesPerRun = revives_per_run;
    s.seek = true;  // towards pickups and the special trucks, so the frames measured include every phase
    return s;
  }
  // Online, the ad service requests and shows its ads on the simulated network's thread.
  static rk::HostOptions Options(bool online) {
    rk::HostOptions o = rk::support::HeadlessOptions("", "3");
    o.online = online;
    o.dt = kDt;
    o.seed = 11;
    return o;
  }

  rk::Autopilot autopilot_;
  rk::support::GameHarness game_;
};

// Copies of a list of the pool out on the road now.
int ActiveOf(const std::vector<rk::poolObject> rk::ObjectPool::*list) {
  const rk::ObjectPool* pool =
      rk::Engine::has_current() ? rk::Engine::current().FindObjectOfType<rk::ObjectPool>() : nullptr;
  if (!pool) return 0;
  int n = 0;
  for (const rk::poolObject& kind : pool->*list) n += kind.made - static_cast<int>(kind.storage.size());
  return n;
}
// Traffic only: the roadside scenery shares the pool.
int ActiveTraffic() { return ActiveOf(&rk::ObjectPool::cars); }

void BM_EndlessFrameDense(benchmark::State& state) {
  EndlessRun run(-1, state.range(0) != 0);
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
// Arg 0: offline (no ads); arg 1: online, the ad service and its network running.
BENCHMARK(BM_EndlessFrameDense)->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The dense frame with the streamed road at work: junctions passing (a checkpoint every 30 s), roadside
// waves, and a theme change moving in during the measured frames. Goal: median <= 100 us on one core.
void BM_EndlessFrameDenseStreamedRoad(benchmark::State& state) {
  EndlessRun run;
  run.StartDense();
  run.Frames(30 * 60);
  rk::RoadTransitions* themes = rk::Engine::current().FindObjectOfType<rk::RoadTransitions>();
  if (themes && !themes->roadTransition) {
    themes->transitionIndex = 0;
    themes->startTransition();
  }
  const rk::RoodPooling* roads = rk::RoodPooling::instance;
  int laps = 0, current = roads ? roads->current_path : 0;
  int most_roadside = 0;
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    run.Frames(1);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (roads && roads->current_path != current) ++laps, current = roads->current_path;
    most_roadside = std::max(most_roadside, ActiveOf(&rk::ObjectPool::roadSideObjects));
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["junctions"] = laps;
  state.counters["roadside_most"] = most_roadside;
  state.counters["traffic_active"] = ActiveTraffic();
}
BENCHMARK(BM_EndlessFrameDenseStreamedRoad)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_AutopilotTenMinutesDriving(benchmark::State& state) {
  constexpr uint64_t kDrivingFrames = 10 * 60 * 60;
  constexpr uint64_t kMostFrames = 4 * kDrivingFrames;  // a game that stops letting it drive still ends
  for (auto _ : state) {
    EndlessRun run(rk::AutopilotSettings{}.revivesPerRun);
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
  EndlessRun run;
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

// ----- Density -----

struct DensityFigures {
  double vehicles, median_us, p99_us;
};
std::map<int, DensityFigures> g_density;  // by target vehicle count

// Holding a count: the spawner's own waves are spaced far apart (one vehicle every 10 x 10 / run speed
// seconds), and before every frame, outside the timed window, vehicles are placed through the spawner's
// SpawnNewCar (a lane other than the last, as the spawner places them) while fewer than `target` are out, at
// most kTopUpPerFrame a frame. The count is held whatever the run does to the traffic: dense traffic
// closes up and falls back faster (everything with a vehicle close ahead speeds towards the player, for
// good), the run's phases (a truck ride, a tank) put the spawner on its own schedules, and the special
// trucks and the player knock vehicles away. A spacing search cannot follow that: the count answers the
// spawn rate less than in proportion and drifts with the phases.
constexpr int kTopUpPerFrame = 4;
constexpr float kSparseSpacing = 10.0f;

void HoldTraffic(int target) {
  EndlessRun::SetSpacing(kSparseSpacing);
  rk::CarSpawner* s = rk::CarSpawner::instance;
  if (!s) return;
  for (int i = 0; i < kTopUpPerFrame && ActiveTraffic() < target; ++i) s->SpawnNewCar();
}

void BM_EndlessDensity(benchmark::State& state) {
  const int target = static_cast<int>(state.range(0));
  EndlessRun run;
  run.StartDense();
  for (int i = 0; i < 30 * 60; ++i) {  // the road fills up to the target
    HoldTraffic(target);
    run.Frames(1);
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  double vehicles = 0.0;
  for (auto _ : state) {
    const uint64_t driving = run.autopilot().counters().drivingFrames;
    HoldTraffic(target);
    const auto t0 = std::chrono::steady_clock::now();
    run.Frames(1);
    const auto t1 = std::chrono::steady_clock::now();
    // Frames under a panel (a crash's revive offer) are not the driving frame.
    if (run.autopilot().counters().drivingFrames == driving) continue;
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    vehicles += ActiveTraffic();
  }
  if (us.empty()) {
    state.SkipWithError("no driving frame");
    return;
  }
  vehicles /= static_cast<double>(us.size());
  std::sort(us.begin(), us.end());
  const DensityFigures f{vehicles, us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
  g_density[target] = f;
  state.counters["vehicles"] = f.vehicles;
  state.counters["median_us"] = f.median_us;
  state.counters["p99_us"] = f.p99_us;
  state.counters["driving_frames"] = static_cast<double>(us.size());
}
BENCHMARK(BM_EndlessDensity)
    ->Arg(5)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void PrintDensityGoals() {
  if (g_density.empty()) return;
  std::printf("\nDensity (driving frames): vehicles -> median / p99, us per vehicle\n");
  for (const auto& [target, f] : g_density)
    std::printf("  %3d: %6.1f vehicles -> %7.1f / %7.1f us, %.2f us per vehicle\n", target, f.vehicles,
                f.median_us, f.p99_us, f.median_us / std::max(f.vehicles, 1.0));
  if (const auto it = g_density.find(100); it != g_density.end())
    std::printf("Goal median <= 100 us at 100 vehicles: %s (%.1f us)\n",
                it->second.median_us <= 100.0 ? "met" : "MISSED", it->second.median_us);
  const auto lo = g_density.find(25), hi = g_density.find(200);
  if (lo != g_density.end() && hi != g_density.end()) {
    // At most linear: the cost grows no faster than the vehicles do.
    const double cost = hi->second.median_us / lo->second.median_us;
    const double count = hi->second.vehicles / std::max(lo->second.vehicles, 1.0);
    std::printf("Goal at most linear from 25 to 200: %s (cost x%.2f for vehicles x%.2f)\n",
                cost <= count ? "met" : "MISSED", cost, count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintDensityGoals();
  return 0;
}
