#include "app/autopilot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame_listener.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/endless_scene_helpers.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/collectable_spawner.h"

namespace rk {
namespace {

class AutopilotTest : public ::testing::Test {
 protected:
  // Scene 3 with no traffic of its own: what the autopilot meets is placed by the test.
  void Start(AutopilotSettings settings) {
    pilot_ = std::make_unique<Autopilot>(settings);
    HostOptions o = support::HeadlessOptions("", "3");
    o.online = false;  // no ad breaks before the panels the autopilot answers
    game_ = std::make_unique<support::GameHarness>(o, std::initializer_list<FrameListener*>{pilot_.get()});
    ASSERT_TRUE(game_->started());
    CarSpawner::instance->startSpawnWait = 1e6f;
    CollectableSpawener::Instance->startSpawnWait = 1e6f;  // no pickups: the run's coins change only at a hit
    // Nor a checkpoint: the road's junction volume is lifted out of the junctions' reach.
    if (GameObject* junctions = game_->engine().Find("EnviormentReposition"))
      junctions->transform().setPosition({2.0f, 100.0f, 0.0f});
    for (int i = 0; i < 600 && !Endlessgameplaymanger::instance->stargame; ++i) Frames(1);
    ASSERT_TRUE(Endlessgameplaymanger::instance->stargame) << "the autopilot did not tap to play";
    Frames(180);  // up to speed
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(static_cast<uint64_t>(n)); }
  TrafficPlacer& placer() { return *game_->engine().FindObjectOfType<TrafficPlacer>(); }
  float PlayerZ() const { return CarControls::instance->transform().position().z; }
  int PlayerLane() const { return static_cast<int>(std::lround(PlayerZ() / 2.68f)) + 2; }

  std::unique_ptr<Autopilot> pilot_;
  std::unique_ptr<support::GameHarness> game_;
};

TEST_F(AutopilotTest, TapsToPlayAndSteersAroundWhatComesDownItsLane) {
  Start({});
  EXPECT_EQ(pilot_->counters().runsStarted, 1u);
  EXPECT_EQ(PlayerLane(), 2);
  struct Case {
    const char* kind;
    bool oncoming;
  };
  const Case cases[] = {
      {"saloon black", false}, {"bus orange", false}, {"ContructionArea", false}, {"saloon black", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int lane = PlayerLane();
    const float coins = Endlessgameplaymanger::coins;
    const uint64_t changes = pilot_->counters().laneChanges;
    if (c.oncoming)
      placer().PlaceOncoming(c.kind, lane, -140.0f);
    else
      placer().Place(c.kind, lane, -100.0f);
    Frames(8 * 60);
    EXPECT_EQ(Endlessgameplaymanger::coins, coins);
    EXPECT_TRUE(CarControls::instance->israycast);  // no crash
    EXPECT_GT(pilot_->counters().laneChanges, changes);
    EXPECT_NE(PlayerLane(), lane);
    EXPECT_LT(std::fabs(PlayerZ() - 2.68f * static_cast<float>(PlayerLane() - 2)), 0.01f);  // on a lane
  }
}

TEST_F(AutopilotTest, TakesTheFreeReviveThenLetsTheCountRunOutAndPlaysOn) {
  AutopilotSettings s;
  s.revivesPerRun = 1;
  Start(s);
  // Nothing to pay with and a car right at the bumper: the crash opens the revive panel.
  Endlessgameplaymanger::coins = 0.0f;
  placer().Place("saloon black", PlayerLane(), -2.0f);
  Frames(120);
  EXPECT_EQ(pilot_->counters().revives, 1u);
  EXPECT_FALSE(Endlessgameplaymanger::instance->revivepanel->activeSelf());
  EXPECT_EQ(Endlessgameplaymanger::coins, 40.0f);

  // The second time it leaves the panel alone: the run ends, it rates the game, plays again.
  Frames(4 * 60);  // the blink
  Endlessgameplaymanger::coins = 0.0f;
  placer().Place("saloon black", PlayerLane(), -2.0f);
  Frames(60);
  EXPECT_TRUE(Endlessgameplaymanger::instance->revivepanel->activeSelf());
  Frames(5 * 60);
  EXPECT_EQ(pilot_->counters().revives, 1u);
  Frames(8 * 60);
  EXPECT_EQ(game_->app().store().GetInt("Rate_Stars"), s.stars);
  EXPECT_EQ(pilot_->counters().runsEnded, 1u);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
  EXPECT_FALSE(Endlessgameplaymanger::gameOver);
  Frames(6 * 60);
  EXPECT_EQ(pilot_->counters().runsStarted, 2u);
  EXPECT_TRUE(Endlessgameplaymanger::instance->stargame);
}

// A revive panel still on screen when the game-over panel comes up must not hold the autopilot: the run is
// over, and it plays the next. Frames with a panel up count as idle, not as driving.
TEST_F(AutopilotTest, PlaysTheNextRunEvenWhenARevivePanelOutlivesTheRun) {
  AutopilotSettings s;
  s.revivesPerRun = 0;
  Start(s);
  const Autopilot::Counters& c = pilot_->counters();
  EXPECT_GE(c.drivingFrames, 180u);
  EXPECT_GT(c.idleFrames, 0u) << "the menu and tap to play";
  Endlessgameplaymanger::coins = 0.0f;
  placer().Place("saloon black", PlayerLane(), -2.0f);
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  for (int i = 0; i < 30 * 60 && !gm->gameOverPanel->activeSelf(); ++i) Frames(1);
  ASSERT_TRUE(gm->gameOverPanel->activeSelf()) << "the run did not end";
  const uint64_t driving = c.drivingFrames, idle = c.idleFrames;
  gm->revivepanel->SetActive(true);
  for (int i = 0; i < 10 * 60 && c.runsStarted < 2; ++i) Frames(1);
  EXPECT_EQ(c.revives, 0u);
  EXPECT_EQ(c.runsEnded, 1u);
  ASSERT_EQ(c.runsStarted, 2u);
  EXPECT_TRUE(Endlessgameplaymanger::instance->stargame);
  EXPECT_GT(c.idleFrames, idle);
  EXPECT_EQ(c.drivingFrames, driving) << "no frame drove between the end of one run and the next";
  Frames(60);
  EXPECT_EQ(c.drivingFrames, driving + 60);
}

TEST_F(AutopilotTest, ResumesWhenAStrayTapPausedTheRun) {
  Start({});
  ASSERT_NE(game_->app().ui().FindButton("PauseButton"), nullptr);
  std::string why;
  ASSERT_TRUE(game_->app().ui().Click("PauseButton", &why)) << why;
  Frames(2);
  EXPECT_TRUE(Endlessgameplaymanger::instance->optionsPanel->activeSelf());
  Frames(60);
  EXPECT_FALSE(Endlessgameplaymanger::instance->optionsPanel->activeSelf());
  EXPECT_TRUE(Endlessgameplaymanger::instance->gameUI->activeSelf());
}

TEST_F(AutopilotTest, SeekingSteersTowardsAPickupAheadInAClearLaneAndOnlyThen) {
  struct Case {
    bool seek;
    const char* tag;
    int lane;      // where the pickup waits
    int expected;  // where the rickshaw ends up
  };
  const Case cases[] = {
      {false, "Fuel", 4, 2}, {true, "Fuel", 4, 4}, {true, "Boost", 0, 0}, {true, "Coin", 1, 1}};
  for (const Case& c : cases) {
    AutopilotSettings s;
    s.seek = c.seek;
    Start(s);
    GameObject* pickup = game_->engine().CreateObject("pickup");
    pickup->tag = c.tag;
    pickup->transform().setPosition({-40.0f, 0.6f, 2.68f * static_cast<float>(c.lane - 2)});
    Frames(240);
    EXPECT_EQ(PlayerLane(), c.expected) << c.tag << " seek " << c.seek;
    EXPECT_NEAR(PlayerZ(), 2.68f * static_cast<float>(c.expected - 2), 0.1f) << "settled on the lane";
    EXPECT_EQ(pilot_->counters().seekTurns > 0, c.seek && c.expected != 2);
    game_.reset();
  }
}

}  // namespace
}  // namespace rk
