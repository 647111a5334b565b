// End of run: the payout table, the stored balances, the analytics events, the loading wait and the
// rating prompt on every other ended run, the result panels of both modes, and the payout count-up.
#include <cmath>
#include <limits>
#include <ostream>

#include "manager_test_fixture.h"
#include "param_name.h"

namespace rk::testing {
namespace {

// Ends runs through fail() and follows what comes after: the payout is computed and stored at
// once, a loading overlay stays up for two seconds, then the rating prompt or a result panel
// appears. ScoreCounter() later animates the payout on screen without touching the stored balance.
// The statics distance and coins feed the payout and must be set before fail(), while FAILEDNO
// decides between prompt and panel. Race tests use their own fixture, because the mode has to be
// stored before the scene is built.
class ManagerResultsTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    store->SetInt("Currency", 1000);
    Build();
    Run(4.1);
    gm->TapToPlay();
  }
  // Ends the run as the expired revive panel does and waits the loading overlay out.
  void EndRun(float km, float runCoins) {
    Endlessgameplaymanger::distance = km;
    Endlessgameplaymanger::coins = runCoins;
    gm->fail();
    Run(2.05);
  }
};

// Expected payout for one distance and coin count. The distance pays 200 per km but at least 10,
// the run's coins are added without their fraction, and the count-up step is 10 for totals up to
// 500 and 100 above that.
struct PayoutCase {
  float km;
  float coins;
  int distancecoins;
  int total;
  int step;  // count-up step
  std::string collectedText;
};

// GoogleTest finds this overload by argument type and prints the case in words instead of raw
// bytes.
void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.km << " km, " << c.coins << " coins"; }

class ManagerPayoutTest : public ManagerResultsTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(ManagerPayoutTest, PaysTheDistanceAndTheRunsCoinsAndCountsUp) {
  const PayoutCase c = GetParam();
  Endlessgameplaymanger::distance = c.km;
  Endlessgameplaymanger::coins = c.coins;
  gm->fail();
  EXPECT_TRUE(Endlessgameplaymanger::gameOver);
  EXPECT_EQ(gm->distancecoins, c.distancecoins);
  EXPECT_EQ(gm->Totalreward, c.total);
  EXPECT_EQ(distancecoinstxt->text, std::to_string(c.distancecoins));
  EXPECT_EQ(coinscollectedtxt->text, c.collectedText);
  // The balance from before the payout is kept under its own key, next to the new one.
  EXPECT_EQ(store->GetInt("peviousreward"), 1000);
  EXPECT_EQ(store->GetInt("Currency"), 1000 + c.total);

  Run(2.05);
  gm->ScoreCounter();
  int expect = 0;
  // Replays the count-up one step per frame. For 992 the step is 100, so the values are 100, 200
  // and so on to 900, and the last step is cut to 992 instead of running over to 1000.
  while (expect < c.total) {
    expect = std::min(expect + c.step, c.total);
    Frames(1);
    ASSERT_EQ(gm->currentcoins, expect);
    EXPECT_EQ(Totalrewardtxt->text, std::to_string(expect));
    EXPECT_EQ(Gamerewardtxt->text, std::to_string(1000 + expect));
    EXPECT_EQ(cointoanimate->activeSelf(), expect < c.total) << "hidden once the payout is reached";
  }
  // Further frames must neither add to the total nor bring the coin back.
  Frames(2);
  EXPECT_EQ(gm->currentcoins, c.total);
  EXPECT_FALSE(cointoanimate->activeSelf());
  EXPECT_EQ(store->GetInt("Currency"), 1000 + c.total) << "the count-up stores nothing";
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 2.3456 km pays 469, from 469.12, so the full distance counts and not the 2.35 a two-decimal text
// would give, which would pay 470. 0.3 km with 12.5 coins gives 60 + 12 = 72, though the text
// still reads 12.5. Negative and NaN distances fall back to the minimum of 10, and NaN coins count
// as 0. The pair 500 and 501 sits on either side of the step change.
INSTANTIATE_TEST_SUITE_P(
    Table, ManagerPayoutTest,
    ::testing::Values(PayoutCase{0.04f, 50.0f, 10, 60, 10, "50"}, PayoutCase{1.0f, 50.0f, 200, 250, 10, "50"},
                      PayoutCase{2.3456f, 523.0f, 469, 992, 100, "523"},
                      PayoutCase{0.0f, 0.0f, 10, 10, 10, "0"}, PayoutCase{0.0499f, 0.0f, 10, 10, 10, "0"},
                      PayoutCase{0.05f, 0.0f, 10, 10, 10, "0"}, PayoutCase{2.5f, 0.0f, 500, 500, 10, "0"},
                      PayoutCase{2.505f, 0.0f, 501, 501, 100, "0"},
                      PayoutCase{0.3f, 12.5f, 60, 72, 10, "12.5"}, PayoutCase{-1.0f, 20.0f, 10, 30, 10, "20"},
                      PayoutCase{kNaN, kNaN, 10, 10, 10, "0"}),
    PrintedCaseName());

TEST_F(ManagerResultsTest, BalancesSaturateInsteadOfWrapping) {
  // Even the smallest payout, 10, would overflow a balance this close to the limit. The infinite
  // distance also drives the distance coins and the total to the maximum, so all three sums are
  // checked for saturation.
  store->SetInt("Currency", std::numeric_limits<int>::max() - 5);
  Endlessgameplaymanger::distance = std::numeric_limits<float>::infinity();
  gm->fail();
  EXPECT_EQ(gm->distancecoins, std::numeric_limits<int>::max());
  EXPECT_EQ(gm->Totalreward, std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("Currency"), std::numeric_limits<int>::max());
}

TEST_F(ManagerResultsTest, ARunEndsAndPaysOnce) {
  Endlessgameplaymanger::distance = 1.0f;
  gm->fail();
  gm->fail();
  // 1000 stored, plus 200 for one kilometre, plus the 50 coins a run starts with. A second payout
  // would show as 1500.
  EXPECT_EQ(store->GetInt("Currency"), 1250);
  EXPECT_EQ(Analytics::Count("ENDLESSMODE FAILED"), 1);
}

TEST_F(ManagerResultsTest, EndlessEndHidesThePanelsAndWaitsTwoSecondsOfRealTime) {
  // Both panels are switched on first, so finding them hidden afterwards proves that fail() hid
  // them.
  gameUI->SetActive(true);
  revivepanel->SetActive(true);
  gm->fail();
  EXPECT_FALSE(gameUI->activeSelf());
  EXPECT_FALSE(revivepanel->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_TRUE(AudioListener::pause);
  EXPECT_TRUE(Analytics::HasEvent("ENDLESSMODE FAILED"));
  EXPECT_FALSE(Analytics::HasEvent("Multiplayercomplete"));
  // With game time stopped, only a wait in real time can take the overlay down after two seconds.
  Time::timeScale = 0.0f;
  Run(1.9);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FALSE(Rateus->activeSelf());
  Run(0.15);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(Rateus->activeSelf());
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, 1);
}

// One row of the prompt rule: the prompt comes when the number of runs ended before is even and
// the stored rating is two stars or fewer.
struct PromptCase {
  int failedBefore;
  int stars;
  bool prompt;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << c.failedBefore << " ended runs before, " << c.stars << " stars";
}

class ManagerPromptTest : public ManagerResultsTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(ManagerPromptTest, RatingPromptOnEveryOtherEndedRunUntilRatedAboveTwo) {
  const PromptCase c = GetParam();
  Endlessgameplaymanger::FAILEDNO = c.failedBefore;
  store->SetInt("Rate_Stars", c.stars);
  EndRun(0.1f, 50.0f);
  EXPECT_EQ(Rateus->activeSelf(), c.prompt);
  // Exactly one of the two appears after the wait; the game-over panel is held back while the
  // prompt is up.
  EXPECT_EQ(gameOverPanel->activeSelf(), !c.prompt);
  EXPECT_FALSE(loading->activeSelf());
  // The run is counted whether or not the prompt was shown, otherwise the alternation would stall.
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, c.failedBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ManagerPromptTest,
                         ::testing::Values(PromptCase{0, 0, true}, PromptCase{1, 0, false},
                                           PromptCase{2, 0, true}, PromptCase{0, 2, true},
                                           PromptCase{0, 3, false}, PromptCase{0, 5, false},
                                           PromptCase{3, 1, false}),
                         PrintedCaseName());

TEST_F(ManagerResultsTest, FirstEndedRunOfTheAppPromptsAndTheSecondDoesNot) {
  // Starting a new app run puts FAILEDNO back to 0, so this is the first ended run whatever ran
  // earlier.
  AppRun::Begin();
  EndRun(0.1f, 50.0f);
  EXPECT_TRUE(Rateus->activeSelf());
  // The result panel stays closed behind the prompt until this call.
  gm->afterrate();
  EXPECT_TRUE(gameOverPanel->activeSelf());

  Build();  // the player restarts: scene 3 again, same app run
  Run(4.1);
  EndRun(0.1f, 50.0f);
  EXPECT_FALSE(Rateus->activeSelf());
  EXPECT_TRUE(gameOverPanel->activeSelf());
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, 2);
}

TEST_F(ManagerResultsTest, EndedRunCountWrapsWithoutBreakingTheAlternation) {
  // The maximum int is odd, so no prompt is due. The count then goes to 0 instead of overflowing,
  // and as 0 is even the next ended run would prompt again.
  Endlessgameplaymanger::FAILEDNO = std::numeric_limits<int>::max();
  EndRun(0.1f, 50.0f);
  EXPECT_TRUE(gameOverPanel->activeSelf());
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, 0);
}

TEST_F(ManagerResultsTest, CountUpRunsWhilePausedAndItsTickIsHeard) {
  EndRun(1.0f, 50.0f);
  gm->afterrate();
  Time::timeScale = 0.0f;
  ASSERT_TRUE(AudioListener::pause);
  // Marks the start of the count-up so that earlier sounds are left out of the tally below.
  const double since = Time::realtimeAsDouble;
  gm->ScoreCounter();
  Run(1.0);
  // 1 km and 50 coins make 250, which takes 25 frames at 10 per frame, well inside the second. The
  // tick source ignores the listener's pause, so at least 20 ticks are heard although fail()
  // silenced the rest.
  EXPECT_EQ(gm->currentcoins, 250);
  EXPECT_TRUE(gm->countersound->ignoreListenerPause);
  EXPECT_GE(rec().Count("counting", since, /*audible_only=*/true), 20);
}

TEST_F(ManagerResultsTest, FinishPanelDecisionFollowsTheMode) {
  // Mode 2 goes first because it must open nothing. After mode 0 the game-over panel would still
  // be up and the check for mode 2 would fail.
  for (int mode : {2, 0}) {
    store->SetInt("Multiplayer", mode);
    gm->FinsihPanel_decision();
    EXPECT_EQ(gameOverPanel->activeSelf(), mode == 0) << mode;
    EXPECT_FALSE(Youwin->activeSelf());
  }
}

class ManagerRaceTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // Stored before Build() so that the scene starts as a race, which sets off by itself once the
    // countdown is over.
    store->SetInt("Multiplayer", 1);
    Build();
    Run(4.1);
  }
  // In the result panel child 1 is the announcement shown first, and child 0 replaces it about
  // five seconds later.
  GameObject* Child(GameObject* p, int i) { return &p->transform().GetChild(i)->gameObject(); }
};

TEST_F(ManagerRaceTest, WonRacePlaysTheFinishThenAnnouncesThenShowsTheResultPaused) {
  // In a race gameOver can already be true when fail() is called, and the whole finish sequence
  // must still run.
  Endlessgameplaymanger::gameOver = true;
  gm->_1stpos = true;
  gm->fail();
  EXPECT_TRUE(Analytics::HasEvent("Multiplayercomplete"));
  EXPECT_TRUE(finsihparticle->activeSelf());
  EXPECT_FALSE(road->enabled());
  EXPECT_FALSE(car->isControl);
  EXPECT_FALSE(loading->activeSelf());
  // Three waits follow one another: five seconds of cut-scene, two of loading, then, once the
  // rating prompt is dismissed, five of announcement. Each Run() goes 0.05 s past its wait.
  Run(5.05);
  EXPECT_TRUE(loading->activeSelf()) << "the ad wait follows the 5 s cut-scene";
  Run(2.05);
  EXPECT_TRUE(Rateus->activeSelf());
  gm->afterrate();
  EXPECT_TRUE(Youwin->activeSelf());
  EXPECT_TRUE(Child(Youwin, 1)->activeSelf());
  EXPECT_FALSE(Child(Youwin, 0)->activeSelf());
  Run(5.05);
  EXPECT_FALSE(Child(Youwin, 1)->activeSelf());
  EXPECT_TRUE(Child(Youwin, 0)->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(Youlose->activeSelf());
}

TEST_F(ManagerRaceTest, LostRaceAfterAnExpiredReviveSkipsTheCutScene) {
  // An odd count keeps the rating prompt away, so the result panel opens right after the overlay.
  Endlessgameplaymanger::FAILEDNO = 1;
  Endlessgameplaymanger::gameOver = true;
  gm->_2ndpos = true;
  // This flag skips the cut-scene: the finish particles stay off, the road stays enabled and the
  // loading overlay is up at once.
  gm->after_Revive = true;
  gm->fail();
  EXPECT_FALSE(finsihparticle->activeSelf());
  EXPECT_TRUE(road->enabled());
  EXPECT_TRUE(loading->activeSelf());
  Run(2.05);
  EXPECT_TRUE(Youlose->activeSelf());
  EXPECT_FALSE(Youwin->activeSelf());
}

TEST_F(ManagerRaceTest, RaceWithoutAPositionShowsNoPanel) {
  Endlessgameplaymanger::FAILEDNO = 1;
  gm->after_Revive = true;
  gm->fail();
  // Eight seconds outlast both the loading wait and the announcement, so a late panel or a late
  // stop of time would be caught.
  Run(8.0);
  EXPECT_FALSE(Youwin->activeSelf());
  EXPECT_FALSE(Youlose->activeSelf());
  EXPECT_FALSE(gameOverPanel->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST(ManagerRules, CountUpStepTable) {
  struct Case {
    int current, total, next;
  };
  // The result is held between 0 and the total: 900 of 992 gives 992 and not 1000, and -50 of 60
  // gives 0 and not -40. A negative total counts as 0. In the last row, adding the step of 100
  // before comparing would overflow.
  const Case cases[] = {{0, 60, 10},
                        {50, 60, 60},
                        {60, 60, 60},
                        {0, 500, 10},
                        {0, 501, 100},
                        {900, 992, 992},
                        {0, 0, 0},
                        {0, -5, 0},
                        {-50, 60, 0},
                        {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(),
                         std::numeric_limits<int>::max()}};
  for (const Case& c : cases)
    EXPECT_EQ(Endlessgameplaymanger::CountUpStep(c.current, c.total), c.next)
        << c.current << " of " << c.total;
}

}  // namespace
}  // namespace rk::testing
