#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "app/autopilot_career.h"
#include "app/frame_listener.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "career/traffic_signal.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle.h"
#include "support/game_harness.h"

namespace rk {
namespace {

// Writes where the rickshaw is once a second, for the message of a failed expectation.
class Trace : public FrameListener {
 public:
  void AfterFrame(GameApp&, double) override {
    if (++frames_ % (getenv("RK_TRACE_FINE") ? 10 : 60) != 0) return;
    const GameplayManger* m = GameplayManger::Instance;
    const Vehicle* v = m ? m->vehicle() : nullptr;
    if (!v) return;
    const glm::vec3 p = v->transform().position();
    const glm::vec3 f = v->transform().forward();
    out_ << frames_ / 60 << "s (" << p.x << ", " << p.z << ") yaw " << std::atan2(f.x, f.z) * 57.3f << " "
         << std::lround(v->forwardSpeed()) << " m/s" << (m->stopHold ? " held" : "") << " thr " << v->throttle
         << " steer " << v->steer << " hp " << GameplayManger::previoushealth << "\n";
  }
  std::string text() const { return out_.str(); }

 private:
  uint64_t frames_ = 0;
  std::ostringstream out_;
};

class CareerAutopilotTest : public ::testing::Test {
 protected:
  // Scene 2 on a level or free ride chosen in the store, offline (no ad breaks), the autopilot driving.
  void Start(const std::string& mode, int level, CareerAutopilotSettings settings = {}, uint64_t seed = 1) {
    settings.playOn = false;
    trace_ = Trace();
    pilot_ = std::make_unique<CareerAutopilot>(settings);
    HostOptions o = support::HeadlessOptions("", "");
    o.online = false;
    o.seed = seed;
    game_ = std::make_unique<support::GameHarness>(o, std::initializer_list<FrameListener*>{});
    ASSERT_TRUE(game_->started());
    ProgressStore& store = game_->app().store();
    store.SetString("Mode", mode);
    store.SetInt("LevelSelect", level);
    store.SetInt("Unlockelvel", level);
    store.SetInt("Currency", 100);
    store.SetInt("Rate_Stars", 5);
    game_->app().AddFrameListener(pilot_.get());
    game_->app().AddFrameListener(&trace_);
    // The scene's draws (the intro, the free ride) follow the seed.
    Random::Seed(seed);
    SceneManager::LoadScene(2);
    Frames(2);
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(static_cast<uint64_t>(n)); }
  // Runs until the level has ended (or `seconds` of game time have passed).
  bool DriveUntilEnded(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      const GameplayManger* m = GameplayManger::Instance;
      if (m && m->levelEnded) return true;
      Frames(1);
    }
    return false;
  }

  int Currency() { return game_->app().store().GetInt("Currency"); }
  bool Active(const char* name) {
    GameObject* o = game_->engine().Find(name);
    return o && o->activeInHierarchy();
  }

  Trace trace_;
  std::unique_ptr<CareerAutopilot> pilot_;
  std::unique_ptr<support::GameHarness> game_;
};

// Every career level of the map, driven along its guidance: the fuel station first on fuel levels, the
// pick-up, the drop, the repair shop on repair levels. The autopilot keeps off the roadside: health falls
// only by a repair level's breakdown.
class CareerAutopilotLevel : public CareerAutopilotTest, public ::testing::WithParamInterface<int> {};

TEST_P(CareerAutopilotLevel, CompletesTheLevelAlongItsGuidance) {
  const int level = GetParam();
  Start("Career", level);
  ASSERT_TRUE(DriveUntilEnded(400.0f)) << trace_.text();
  const LevelHandler* route = LevelHandler::Instance;
  ASSERT_NE(route, nullptr);
  const bool repair = route->Repairinglevel, fuel = route->Fuellevel;
  EXPECT_TRUE(Analytics::HasEvent("CAREAR LEVEL COMPLETED" + std::to_string(level - 1))) << trace_.text();
  EXPECT_FALSE(Analytics::HasEvent("CAREAR LEVEL FAILED" + std::to_string(level - 1)));
  EXPECT_EQ(GameplayManger::Instance->repairDetour, repair);
  EXPECT_EQ(pilot_->counters().legs, 2u + (repair ? 1u : 0u) + (fuel ? 1u : 0u));
  EXPECT_GE(GameplayManger::previoushealth, repair ? 90.0f : 100.0f) << trace_.text();
}

INSTANTIATE_TEST_SUITE_P(Levels, CareerAutopilotLevel, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level" + std::to_string(i.param);
                         });

// Free rides are drawn at random: a seed that draws the ride is looked for, and the autopilot completes
// the ride (a free completion pays nothing and reloads the scene for another ride).
class CareerAutopilotFreeRide : public CareerAutopilotTest, public ::testing::WithParamInterface<int> {};

TEST_P(CareerAutopilotFreeRide, CompletesTheRide) {
  const std::string name = "FreeRide" + std::to_string(GetParam());
  bool drawn = false;
  for (uint64_t seed = 1; seed <= 200 && !drawn; ++seed) {
    Start("Free", 2, {}, seed);
    ASSERT_GE(GameplayManger::Instance->Freemodelevels.size(), static_cast<size_t>(GetParam()));
    Frames(400);  // the intro
    drawn = Active(name.c_str());
    if (!drawn) TearDown();
  }
  ASSERT_TRUE(drawn) << "no seed draws this ride";
  ASSERT_TRUE(DriveUntilEnded(300.0f)) << trace_.text();
  EXPECT_FALSE(Analytics::HasEvent("CAREAR LEVEL FAILED1")) << trace_.text();
  const int coins = Currency();  // the coins picked up on the way; the ride pays nothing more
  Frames(60 * 6);
  EXPECT_EQ(game_->app().store().GetString("FreeModePlayedOnce"), "yes");
  EXPECT_EQ(Currency(), coins);
}

INSTANTIATE_TEST_SUITE_P(Rides, CareerAutopilotFreeRide, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "FreeRide" + std::to_string(i.param);
                         });

// Level 1 passes the market's light, turned red as the passengers board: waiting at it costs nothing; driving
// through costs 10 coins, against the 15 of the three coins on the way to the pick-up.
TEST_F(CareerAutopilotTest, WaitsAtARedLightUnlessToldToRunIt) {
  for (const bool obey : {true, false}) {
    SCOPED_TRACE(obey ? "obeying" : "running the lights");
    CareerAutopilotSettings s;
    s.obeyLights = obey;
    Start("Career", 1, s);
    // The light turns red as the passengers have boarded: red when the rickshaw comes to it.
    const auto boarded = [] {
      const LevelHandler* route = LevelHandler::Instance;
      const GameObject* drop = route ? route->Droppoint.get() : nullptr;
      return drop && drop->activeSelf();
    };
    for (int i = 0; i < 60 * 60 && !boarded(); ++i) Frames(1);
    ASSERT_TRUE(boarded()) << trace_.text();
    GameObject* light = game_->engine().Find("SignalLightMarket");
    ASSERT_NE(light, nullptr);
    light->GetComponent<TrafficSignal>()->ForceRed(0);
    ASSERT_TRUE(DriveUntilEnded(240.0f)) << trace_.text();
    EXPECT_EQ(Currency(), obey ? 115 : 105) << trace_.text();
    EXPECT_EQ(pilot_->counters().lightWaitFrames > 0, obey);
    TearDown();
  }
}

}  // namespace
}  // namespace rk
