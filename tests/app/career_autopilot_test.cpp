#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "app/autopilot_career.h"
#include "app/frame_listener.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "support/game_harness.h"

namespace rk {
namespace {

// Writes where the rickshaw is once a second, for the message of a failed expectation.
class Trace : public FrameListener {
 public:
  void AfterFrame(GameApp&, double) override {
    if (++frames_ % 60 != 0) return;
    const GameplayManger* m = GameplayManger::Instance;
    const Vehicle* v = m ? m->vehicle() : nullptr;
    if (!v) return;
    const glm::vec3 p = v->transform().position();
    out_ << frames_ / 60 << "s (" << std::lround(p.x) << ", " << std::lround(p.z) << ") "
         << std::lround(v->forwardSpeed()) << " m/s" << (m->stopHold ? " held" : "") << "\n";
  }
  std::string text() const { return out_.str(); }

 private:
  uint64_t frames_ = 0;
  std::ostringstream out_;
};

constexpr uint64_t kSeedFreeRide1 = 1, kSeedFreeRide2 = 2;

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

TEST_F(CareerAutopilotTest, CompletesEachCareerLevelOfTheMapAlongItsGuidance) {
  struct Case {
    int level;
    const char* event;
    bool repair;
  };
  for (const Case c : {Case{1, "CAREAR LEVEL COMPLETED0", false}, Case{2, "CAREAR LEVEL COMPLETED1", true},
                       Case{3, "CAREAR LEVEL COMPLETED2", false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Start("Career", c.level);
    ASSERT_TRUE(DriveUntilEnded(240.0f)) << trace_.text();
    EXPECT_TRUE(Analytics::HasEvent(c.event)) << trace_.text();
    EXPECT_EQ(GameplayManger::Instance->repairDetour, c.repair);
    EXPECT_FALSE(Analytics::HasEvent("CAREAR LEVEL FAILED" + std::to_string(c.level - 1)));
    EXPECT_GE(pilot_->counters().legs, c.repair ? 3u : c.level == 3 ? 3u : 2u);
    TearDown();
  }
}

// Free rides are drawn at random: each seed below draws the ride named, which the autopilot completes (a
// free completion pays nothing and reloads the scene for another ride).
TEST_F(CareerAutopilotTest, CompletesBothFreeRides) {
  struct Case {
    uint64_t seed;
    const char* ride;
  };
  for (const Case c : {Case{kSeedFreeRide1, "FreeRide1"}, Case{kSeedFreeRide2, "FreeRide2"}}) {
    SCOPED_TRACE(c.ride);
    Start("Free", 2, {}, c.seed);
    Frames(400);  // the intro
    ASSERT_TRUE(Active(c.ride)) << "the seed no longer draws this ride";
    ASSERT_TRUE(DriveUntilEnded(240.0f)) << trace_.text();
    EXPECT_EQ(Currency(), 100);
    Frames(60 * 6);
    EXPECT_EQ(game_->app().store().GetString("FreeModePlayedOnce"), "yes");
    TearDown();
  }
}

// Level 1 passes the market's light on red: waiting at it costs nothing; driving through costs 10 coins,
// against the 15 of the three coins on the way to the pick-up.
TEST_F(CareerAutopilotTest, WaitsAtARedLightUnlessToldToRunIt) {
  for (const bool obey : {true, false}) {
    SCOPED_TRACE(obey ? "obeying" : "running the lights");
    CareerAutopilotSettings s;
    s.obeyLights = obey;
    Start("Career", 1, s);
    ASSERT_TRUE(DriveUntilEnded(240.0f)) << trace_.text();
    EXPECT_EQ(Currency(), obey ? 115 : 105) << trace_.text();
    EXPECT_EQ(pilot_->counters().lightWaitFrames > 0, obey);
    TearDown();
  }
}

}  // namespace
}  // namespace rk
