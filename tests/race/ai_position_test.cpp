// The opponent's position keeping: surge, hold at the back position, drop back, the player's boost.
#include <algorithm>

#include "endless/car_controls.h"
#include "race_fixture.h"

namespace rk::testing {
namespace {

class AiPositionTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    StartWorldWithoutRay(/*racing=*/true);
  }
};

TEST_F(AiPositionTest, SurgeRunsTwoSecondsPastItsRangeThenDropsBackAndHolds) {
  ai->Ismove = true;
  // 10 units per second ahead until x < -20 (2.2 s from x = 2), then 2 s more.
  Run(2.0f);
  EXPECT_NEAR(X(), 2.0f - 20.0f, 0.3f);
  EXPECT_TRUE(ai->Ismove);
  EXPECT_EQ(ai->Raylength, 50);
  Run(0.4f);
  EXPECT_LT(X(), -20.0f);
  const size_t routines = engine->scheduler().running();
  Run(1.0f);
  // Beyond its range moveBackword is called every frame without starting a routine each time.
  EXPECT_EQ(engine->scheduler().running(), routines);
  float front = X(), seconds = 3.4f;
  while (ai->Ismove && seconds < 10.0f) {
    Frames(1);
    seconds += kRaceDt;
    front = std::min(front, X());
  }
  EXPECT_NEAR(seconds, 2.2f + 2.0f, 0.05f);
  EXPECT_NEAR(front, 2.0f - 42.0f, 0.5f);
  EXPECT_TRUE(ai->_Stop);
  // Back at 5 x BackSpeedMultiplier (1) units per second, to the back position, and held there.
  const float from = X();
  Run(2.0f);
  EXPECT_NEAR(X(), from + 10.0f, 0.2f);
  EXPECT_EQ(ai->Raylength, 25);
  Run(8.0f);
  EXPECT_NEAR(X(), 8.0f, 0.11f);
  const float held = X();
  Run(3.0f);
  EXPECT_FLOAT_EQ(X(), held);
  // Ismove cleared once more by the later timers only while they last: a new surge two seconds on holds.
  ai->Ismove = true;
  Run(0.5f);
  EXPECT_TRUE(ai->Ismove);
}

TEST_F(AiPositionTest, CatchesUpFromBehindAtTenUnitsASecondAndStopsAtTheBackPosition) {
  Place(30.0f, 0.0f);
  Run(1.0f);
  EXPECT_NEAR(X(), 20.0f, 0.3f);
  EXPECT_FALSE(ai->_Stop);
  Run(3.0f);
  EXPECT_TRUE(ai->_Stop);
  EXPECT_NEAR(X(), 8.0f, 0.25f);
}

TEST_F(AiPositionTest, MultipliersScaleTheSurgeAndTheDropBack) {
  struct Case {
    float forward, back, surge_after_1s, back_after_1s;
  };
  for (const Case c : {Case{1.0f, 1.0f, 10.0f, 5.0f}, Case{2.0f, 0.5f, 20.0f, 2.5f}}) {
    SCOPED_TRACE(c.forward);
    ai->ForwordSpeedMultiplier = c.forward;
    ai->BackSpeedMultiplier = c.back;
    ai->maximumforwordrange = 100.0f;
    Place(2.0f, 0.0f);
    ai->Ismove = true;
    Run(1.0f);
    EXPECT_NEAR(2.0f - X(), c.surge_after_1s, 0.3f);
    ai->Ismove = false;
    ai->_Stop = true;
    const float from = X();
    Run(1.0f);
    EXPECT_NEAR(X() - from, c.back_after_1s, 0.2f);
  }
}

TEST_F(AiPositionTest, ThePlayersBoostPushesAHoldingOpponentPastX160) {
  // The player's rickshaw only matters through its boost flag; it does not run.
  CarControls* controls = nullptr;
  {
    Engine::BuildScope scope(*engine);
    controls = engine->CreateObject("Player")->AddComponent<CarControls>();
    controls->setEnabled(false);
  }
  CarControls::instance = controls;
  Place(8.0f, 0.0f);
  ai->_Stop = true;
  controls->isboost = true;
  // 40 x BackSpeedMultiplier (1) units per second back while held, to just past x = 160, where the drop
  // back takes over.
  Run(1.0f);
  EXPECT_NEAR(X(), 8.0f + 40.0f, 1.0f);
  bool dropping = false;
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    dropping = dropping || ai->ismovecak;
  }
  EXPECT_TRUE(dropping);
  EXPECT_GT(X(), 160.0f);
  EXPECT_LT(X(), 161.0f);
  controls->isboost = false;
  // The boost over, it catches up with the back position again.
  Run(20.0f);
  EXPECT_NEAR(X(), 8.0f, 0.25f);
  EXPECT_FALSE(ai->ismovecak);
}

TEST_F(AiPositionTest, ProgressBarShowsMinusTheDistanceToTheFinish) {
  {
    Engine::BuildScope scope(*engine);
    GameObject* finish = engine->CreateObject("finish");
    finish->tag = tags::kRoadAnimater;
    finish->transform().setPosition({-498.0f, 0.0f, 0.0f});
  }
  ai->STARTRACE = false;
  Place(2.0f, 0.0f);
  Frames(1);
  EXPECT_NEAR(ai->totaldistance, 500.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  ai->STARTRACE = true;
  ai->_Stop = true;
  Place(8.0f, 0.0f);
  Frames(1);
  EXPECT_NEAR(ai->currentdist, 506.0f, 0.05f);
  EXPECT_NEAR(bar->value(), -ai->currentdist, 1e-3f);
}

TEST_F(AiPositionTest, AMissingFinishIsLoggedOnce) {
  log::clear_recent();
  MakeOpponent({2.0f, 0.0f, 2.68f});
  Frames(10);
  int lines = 0;
  for (const std::string& l : log::recent()) lines += l.find("finsih poit not missing") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rk::testing
