// The race as a whole, headless, played by the autopilot:
// - the split of 100 seeded races (each a fresh game, the rickshaws by the seed): races won and lost;
// - the opponent's own update (AIRikshawControl and AIControler of one frame, timed by calling them again
//   with a frame time of 0: the rays and lookups of a frame without its motion), median and 99th percentile
//   in microseconds, the most rays of one frame, and the routines it keeps; goal median <= 10 us with at
//   most 7 rays and no routine started per frame;
// - one race frame (input, logic, routines, physics, rays, contacts), median and 99th percentile; goal
//   median <= 100 us;
// - heap allocations per race frame once warm, goal 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "race/ai_controler.h"
#include "race/ai_rikshaw_control.h"
#include "support/race_game.h"
#include "timing.h"

namespace {

[[maybe_unused]] const bool g_counting_bullet = (rk::CountBulletAllocations(), true);

// Until the countdown has started the race.
void ToTheStart(rk::support::RaceGame& race) {
  for (int i = 0;
       i < 10 * 60 && !(rk::AIRikshawControl::Instance && rk::AIRikshawControl::Instance->STARTRACE); ++i)
    race.Frames(1);
}

void BM_RaceSplit(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t won = 0, lost = 0, unfinished = 0;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
      rk::support::RaceGame race(seed);
      race.PlayRaces(1, 120 * 60);
      won += race.autopilot().counters().racesWon;
      lost += race.autopilot().counters().racesLost;
      unfinished += race.Races() == 0;
    }
    state.counters["won"] = static_cast<double>(won);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["unfinished"] = static_cast<double>(unfinished);
  }
}
BENCHMARK(BM_RaceSplit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpponentUpdate(benchmark::State& state) {
  rk::support::RaceGame race(5);
  ToTheStart(race);
  std::vector<double> us;
  us.reserve(1 << 16);
  int most_rays = 0;
  size_t routines_min = SIZE_MAX, routines_max = 0;
  for (auto _ : state) {
    race.Frames(1);
    rk::AIRikshawControl* ai = rk::AIRikshawControl::Instance;
    if (!ai) continue;
    rk::AIControler* push = ai->GetComponent<rk::AIControler>();
    most_rays = std::max(most_rays, ai->raysThisFrame() + (push ? 1 : 0));
    const size_t routines = rk::Engine::current().scheduler().running();
    routines_min = std::min(routines_min, routines);
    routines_max = std::max(routines_max, routines);
    const float dt = rk::Time::deltaTime;
    rk::Time::deltaTime = 0.0f;
    us.push_back(rk::bench::Micros([&] {
      ai->Update();
      if (push) push->Update();
    }));
    rk::Time::deltaTime = dt;
  }
  rk::bench::ReportMedianAndP99(state, us, "us");
  state.counters["most_rays"] = most_rays;
  state.counters["routines_min"] = static_cast<double>(routines_min);
  state.counters["routines_max"] = static_cast<double>(routines_max);
}
BENCHMARK(BM_OpponentUpdate)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
  rk::support::RaceGame race(7);
  ToTheStart(race);
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    us.push_back(rk::bench::Micros([&] { race.Frames(1); }));
  }
  rk::bench::ReportMedianAndP99(state, us, "us");
  state.counters["races"] = static_cast<double>(race.Races());
}
// Two minutes: several races, their ends and restarts included.
BENCHMARK(BM_RaceFrame)->Iterations(7200)->Unit(benchmark::kMicrosecond);

// Frames of racing (from the start to the end of a race): scene loads between races make their objects.
void BM_RaceAllocationsPerFrame(benchmark::State& state) {
  rk::support::RaceGame race(9);
  race.PlayRaces(6);  // warm: every kind of copy made, every panel shown, every scratch list grown
  uint64_t frames = 0, allocs = 0, bullet = 0;
  for (auto _ : state) {
    const rk::AIRikshawControl* ai = rk::AIRikshawControl::Instance;
    const bool racing = ai && ai->STARTRACE && !rk::Endlessgameplaymanger::gameOver;
    const uint64_t before = rk::bench::allocation_count(), bullet_before = rk::BulletAllocations();
    race.Frames(1);
    // The frame a race ends in (its analytics event, its log line) is not a racing frame.
    if (!racing || rk::Endlessgameplaymanger::gameOver) continue;
    ++frames;
    allocs += rk::bench::allocation_count() - before;
    bullet += rk::BulletAllocations() - bullet_before;
  }
  state.counters["racing_frames"] = static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<uint64_t>(frames, 1));
  state.counters["bt_allocs_per_frame"] =
      static_cast<double>(bullet) / static_cast<double>(std::max<uint64_t>(frames, 1));
}
BENCHMARK(BM_RaceAllocationsPerFrame)->Iterations(7200);

}  // namespace

BENCHMARK_MAIN();
