// Counts heap allocations through operator new in this test binary (support/alloc_counter.h), to check
// that traffic in steady state allocates nothing per frame. The sanitizer build keeps its own operator
// new; there only Bullet's allocations and the copies made are counted.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "platform/store/progress_store.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_phases.h"
#include "support/alloc_counter.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"
#include "world/collectable_spawner.h"
#include "world/road_transitions.h"
#include "world/rood_pooling.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

using support::HeapAllocations;
using support::kCountsHeapAllocations;

// A whole endless run, headless, on a data directory of its own, stepped at the game's 1/60 s. A listener
// given (the autopilot) must outlive the run, which calls it until it stops.
class EndlessRun {
 public:
  explicit EndlessRun(uint64_t seed, FrameListener* listener = nullptr) : app_(Options(seed, dir_)) {
    if (listener) app_.AddFrameListener(listener);
    started_ = app_.Start();
  }
  bool started() const { return started_; }
  GameApp& app() { return app_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_.Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0)); }

 private:
  static HostOptions Options(uint64_t seed, const support::TempDir& dir) {
    log::set_quiet(true);
    HostOptions o = support::HeadlessOptions((dir.path() / "data").string(), "3");
    o.seed = seed;
    return o;
  }
  support::TempDir dir_{"rk-steady-run"};
  GameApp app_;
  bool started_ = false;
};

class SteadyStateTest : public WorldTest {};

TEST_F(SteadyStateTest, MovingRecyclingAndReusingTrafficAllocatesNothingAfterWarmUp) {
  // Five lanes of traffic from three kinds, the left side oncoming, passing x = 15 and coming back.
  pool->AddKind(Car("car"), 40);
  pool->AddKind(Car("van"), 40);
  pool->AddKind(Car("boost", [](MoveObject& m) { m.Collectable = true; }), 40);
  spawner->leftSameDirection = false;
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(2);
  auto cycle = [this](int frames) {
    for (int f = 0; f < frames; ++f) {
      if (f % 8 == 0) spawner->SpawnNewCar();
      Frames(1);
    }
  };
  // Warm-up: about 45 copies are out at once, never 40 of one kind, so nothing is made after the prewarm;
  // a minute of traffic also lets the physics pair cache reach the most overlaps it ever holds.
  cycle(3000);
  const int made = pool->madeCount();
  ASSERT_EQ(made, 120);
  CountBulletAllocations();  // Bullet's own allocator, which operator new does not see
  const uint64_t before = HeapAllocations();
  const uint64_t bulletBefore = BulletAllocations();
  cycle(600);
  const uint64_t after = HeapAllocations();
  EXPECT_EQ(BulletAllocations() - bulletBefore, 0u) << "physics allocations";
  EXPECT_EQ(pool->madeCount(), made) << "no new copies once warm";
  if (kCountsHeapAllocations)
    EXPECT_EQ(after - before, 0u) << "allocations in 600 frames with 75 spawns and as many recycled copies";
}

// The whole endless run, headless, played by a careless autopilot that crashes often and always takes the
// free revive: crashes (the hop routine, the blink), revives (the traffic sweep, the panels, the clicks) and
// the sounds they play must allocate nothing once every kind of event has happened a few times.
TEST(EndlessRunSteadyState, CrashesAndRevivesAllocateNothingAfterWarmUp) {
  if (!kCountsHeapAllocations) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  AutopilotSettings s;
  s.revivesPerRun = -1;
  s.lookAheadSeconds = 0.3f;
  Autopilot pilot(s);
  EndlessRun run(3, &pilot);
  ASSERT_TRUE(run.started());
  for (int i = 0; i < 1200 && !Endlessgameplaymanger::instance->stargame; ++i) run.Frames(1);
  ASSERT_TRUE(Endlessgameplaymanger::instance->stargame);
  CarSpawner::instance->truckORtankstate_Traffic();
  // Warm-up: pools filled and a few crashes and revives behind us.
  for (int i = 0; i < 240 * 60 && pilot.counters().revives < 4; ++i) run.Frames(1);
  run.Frames(60 * 60);
  ASSERT_GE(pilot.counters().revives, 4u);
  const uint64_t revives = pilot.counters().revives;
  const uint64_t before = HeapAllocations();
  const uint64_t bullet_before = BulletAllocations();
  // Two minutes at least, and on until two more revives have happened (phases that clear the road can
  // keep the rickshaw out of trouble for a while).
  run.Frames(120 * 60);
  for (int i = 0; i < 180 * 60 && pilot.counters().revives < revives + 2; ++i) run.Frames(1);
  const uint64_t after = HeapAllocations();
  EXPECT_GE(pilot.counters().revives, revives + 2) << "the window should hold crashes and revives";
  EXPECT_EQ(BulletAllocations() - bullet_before, 0u) << "physics allocations";
  EXPECT_EQ(after - before, 0u) << "allocations in two minutes of play with crashes and revives";
}

// The streamed road in a whole run: junctions laying pieces and paying checkpoints, roadside waves and the
// lake, theme changes moving in with their rivers and boats. Once every piece has been out once, none of
// it allocates; a theme change in the window shows a change made again uses the pieces made at the start.
TEST(EndlessRunSteadyState, TheStreamedRoadAndItsThemeChangesAllocateNothingAfterWarmUp) {
  if (!kCountsHeapAllocations) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  AutopilotSettings s;
  s.revivesPerRun = -1;
  Autopilot pilot(s);
  EndlessRun run(5, &pilot);
  ASSERT_TRUE(run.started());
  GameApp& app = run.app();
  // No traffic, no pickups: what is counted is the road's (the traffic's own steady state is the test
  // above).
  CarSpawner::instance->startSpawnWait = 1e6f;
  CollectableSpawener::Instance->startSpawnWait = 1e6f;
  RoadTransitions* themes = app.engine().FindObjectOfType<RoadTransitions>();
  ASSERT_NE(themes, nullptr);
  const int last = static_cast<int>(themes->roadTransitions.size()) - 1;
  ASSERT_GE(last, 0);
  // Warm-up: every theme change has moved in (the longest delays add up to under four minutes).
  for (int i = 0; i < 300 * 60 && !(themes->transitionIndex == last && !themes->roadTransition); ++i)
    run.Frames(1);
  ASSERT_EQ(themes->transitionIndex, last);
  ASSERT_FALSE(themes->roadTransition);
  run.Frames(30 * 60);
  const RoodPooling* roads = RoodPooling::instance;
  ASSERT_NE(roads, nullptr);
  int junctions = 0, current = roads->current_path;

  const uint64_t before = HeapAllocations();
  const uint64_t bullet_before = BulletAllocations();
  themes->transitionIndex = 0;  // the first change again, over its river
  themes->startTransition();
  const bool changing = themes->roadTransition;
  for (int i = 0; i < 90 * 60; ++i) {
    run.Frames(1);
    if (roads->current_path != current) ++junctions, current = roads->current_path;
  }
  const uint64_t after = HeapAllocations();
  EXPECT_TRUE(changing);
  EXPECT_FALSE(themes->roadTransition) << "the change has moved in within the window";
  EXPECT_GE(junctions, 2) << "the window should hold junctions";
  EXPECT_EQ(BulletAllocations() - bullet_before, 0u) << "physics allocations";
  EXPECT_EQ(after - before, 0u) << "allocations in 90 s of streamed road with a theme change";
}

// Every transformation of the run, staged one after another on a quiet road: the truck ride and the
// released truck, the ramp jump, the tank with its gun's bullets, the UFO, the jet ride earned by the
// third letter, the enemy tank shooting traffic and the rickshaw, the gas truck's cylinders and the
// helicopter's letter. Their bullets, effects and phase objects are made before the run, so once each has
// happened a few times a whole round of them allocates nothing.
TEST(EndlessRunSteadyState, EveryPhaseAllocatesNothingAfterWarmUp) {
  if (!kCountsHeapAllocations) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  // The game's own diagnostic lines (the enemy tank logs its shots) are kept in memory while the engine
  // log is on; a release switches them off (LogsManager), and so does this count.
  struct RestoreLogs {
    const bool enabled = Debug::enabled;
    ~RestoreLogs() { Debug::enabled = enabled; }
  } restore_logs;  // after the run is gone
  EndlessRun run(5);
  ASSERT_TRUE(run.started());
  GameApp& app = run.app();
  run.Frames(1);
  // A quiet road: the staged phases meet only what is placed for them.
  CarSpawner::instance->startSpawnWait = 1.0e6f;
  CollectableSpawener::Instance->startSpawnWait = 1.0e6f;
  run.Seconds(4.2);
  Endlessgameplaymanger::instance->TapToPlay();
  run.Seconds(4.0);
  Debug::enabled = false;
  TrafficPlacer* placer = app.engine().FindObjectOfType<TrafficPlacer>();
  EnemyTankRoute* route = app.engine().FindObjectOfType<EnemyTankRoute>();
  ASSERT_NE(placer, nullptr);
  ASSERT_NE(route, nullptr);
  route->untilNext = 1.0e6f;  // it comes when sent
  CarControls* car = CarControls::instance;
  // Kind names made before the count (a long name passed as a string would allocate in the staging).
  const std::string ride = "ride truck", ramp = "ramp truck", tank = "tank truck", ufo = "ufo truck",
                    saloon = "saloon black", gas = "gas truck", heli = "letter helicopter";
  uint64_t phases_seen = 0;
  uint64_t staged = 0;
  const auto meet = [&](const std::string& kind, const char* phase, double lasts) {
    Endlessgameplaymanger::coins = 50.0f;
    Endlessgameplaymanger::fuel = 100.0f;
    placer->Place(kind, 2, -6.0f);
    for (int i = 0; i < 120 && car->phaseName() != std::string_view(phase); ++i) run.Frames(1);
    if (car->phaseName() == std::string_view(phase)) ++phases_seen;
    run.Seconds(lasts);
  };
  const auto round = [&] {
    meet(ride, "truck", 26.0);
    meet(ramp, "jump", 3.0);
    meet(tank, "tank", 15.0);
    meet(ufo, "ufo", 25.0);
    // (The staging's own store write is not the game's: it is left out of the count.)
    const uint64_t staging = HeapAllocations();
    ProgressPrefs::Get().SetInt("letter", 2);
    staged += HeapAllocations() - staging;
    Endlessgameplaymanger::instance->LetterCall();
    run.Seconds(2.5);
    if (car->phaseName() == std::string_view("jet")) ++phases_seen;
    run.Seconds(24.0);
    // The enemy tank: traffic passes it in the side lanes until it has shot its way to the rickshaw.
    route->Send();
    for (int i = 0; i < 16; ++i) {
      placer->Place(saloon, i % 2 ? 1 : 3, -60.0f);
      run.Seconds(1.5);
    }
    run.Seconds(8.0);
    Endlessgameplaymanger::coins = 50.0f;
    placer->Place(gas, 2, -60.0f);
    run.Seconds(20.0);
    placer->Place(heli, 3, -60.0f);
    run.Seconds(22.0);
  };
  round();
  round();
  ASSERT_EQ(phases_seen, 10u) << "every staged phase ran in both warm-up rounds";
  CountBulletAllocations();
  ObjectPool* pool = app.engine().FindObjectOfType<ObjectPool>();
  ASSERT_NE(pool, nullptr);
  const int made = pool->madeCount();
  staged = 0;
  const uint64_t before = HeapAllocations();
  const uint64_t bullet_before = BulletAllocations();
  round();
  const uint64_t after = HeapAllocations() - staged;
  EXPECT_EQ(phases_seen, 15u);
  EXPECT_EQ(pool->madeCount(), made) << "no new pool copies once warm";
  EXPECT_EQ(BulletAllocations() - bullet_before, 0u) << "physics allocations";
  EXPECT_EQ(after - before, 0u) << "allocations in a round of every phase";
}

}  // namespace
}  // namespace rk::testing
