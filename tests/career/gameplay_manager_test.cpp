// The career manager: level start, the end of a level (completion, payout, unlock, failure), pause and the
// stop's freeze.
#include "career/career_fixture.h"
#include "frontend/rate_us.h"

namespace rk::testing {
namespace {

using CareerStart = CareerTest;

// Each test stores any setting it needs, calls Build, then drives the manager through its public
// methods and lets time run with Seconds. Results are read from the saved store, the analytics
// events, the panels and the car. LevelSelect counts from 1, while leveltoLoad and the number
// ending the event names count from 0, so level two is index 1. The suites are aliases of one
// fixture, and unless told otherwise it plays level two.
TEST_F(CareerStart, LevelTwoStartsAtOnceWithTheEngineRunning) {
  Build();
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(manager->leveltoLoad, 1);
  EXPECT_EQ(manager->Current_LevelRewrad, 510);
  EXPECT_TRUE(car()->running());
  EXPECT_TRUE(manager->ControlButtons->activeSelf());
  EXPECT_FALSE(manager->StarEngine->activeSelf());
  EXPECT_EQ(LevelHandler::Instance, route);
  EXPECT_NEAR(car()->transform().position().z, 0.0f, 1e-4);
  EXPECT_TRUE(car()->useFuel);
}

// Level one has no car until StartGameplay runs, and that may be called twice, so the second call
// must keep the first car.
TEST_F(CareerStart, LevelOnePlaysAnIntroAndStartsOnceWithTheEnginePrompt) {
  store->SetInt("LevelSelect", 1);
  Build();
  EXPECT_EQ(car(), nullptr) << "waits for the intro";
  ASSERT_TRUE(manager->Timeline);
  EXPECT_TRUE(manager->Timeline->activeSelf());
  manager->StartGameplay();
  Vehicle* first = car();
  manager->StartGameplay();  // an intro's end and its skip
  EXPECT_EQ(car(), first);
  // Asks the engine and not the manager, since a stray second vehicle would not show through
  // car().
  std::vector<Vehicle*> vehicles;
  engine->FindObjectsOfType(vehicles);
  EXPECT_EQ(vehicles.size(), 1u);
  EXPECT_FALSE(first->running());
  EXPECT_TRUE(manager->StarEngine->activeSelf());
}

TEST_F(CareerStart, ALevelSelectOutsideTheCareerIsClampedAndLogged) {
  struct Case {
    int stored, level;
  };
  for (const Case c : {Case{0, 0}, Case{14, 9}}) {
    // The framework sets the fixture up once per test, so each case rebuilds it by hand to begin
    // with a clean manager and store.
    TearDown();
    SetUp();
    store->SetInt("LevelSelect", c.stored);
    Build();
    EXPECT_EQ(manager->leveltoLoad, c.level) << c.stored;
    bool logged = false;
    for (const std::string& line : log::recent())
      logged = logged || line.find("LevelSelect " + std::to_string(c.stored) + " is outside 1..10") !=
                             std::string::npos;
    EXPECT_TRUE(logged) << c.stored;
  }
}

using CareerEnd = CareerTest;

// The stages follow the clock from CompleteLevel: the first view is up by 8.1 s, the result and
// the unlock by 10.6 s, and the reward by 11.6 s. The balance goes from 100 to 600 in one step
// while the shown score is still climbing to 500, so the payment does not depend on the count
// finishing.
TEST_F(CareerEnd, LevelOneCompletionPaysUnlocksAndCountsUpInRealTime) {
  store->SetInt("LevelSelect", 1);
  Build();
  manager->StartGameplay();
  manager->CompleteLevel();
  EXPECT_TRUE(Analytics::HasEvent("CAREAR LEVEL COMPLETED0"));
  EXPECT_FALSE(car()->running());
  Seconds(8.1f);
  EXPECT_TRUE(complete->activeSelf());
  EXPECT_TRUE(complete->transform().GetChild(1)->gameObject().activeSelf()) << "first completion view";
  EXPECT_EQ(store->GetInt("Unlockelvel"), 1);
  Seconds(2.5f);  // 10.6 s
  EXPECT_EQ(store->GetInt("Unlockelvel"), 2);
  EXPECT_TRUE(complete->transform().GetChild(0)->gameObject().activeSelf()) << "result view";
  EXPECT_FALSE(manager->rateus->activeSelf());
  EXPECT_EQ(store->GetInt("Currency"), 100);
  Seconds(1.0f);
  EXPECT_EQ(store->GetInt("Currency"), 600) << "the reward at once, before the count";
  EXPECT_LT(manager->currentScore, 100);
  Seconds(6.0f);
  EXPECT_EQ(manager->currentScore, 500);
  EXPECT_EQ(manager->Todayreward->text, "$ 500");
  EXPECT_EQ(manager->passenger, 2);
  manager->CompleteLevel();
  EXPECT_EQ(Analytics::Count("CAREAR LEVEL COMPLETED0"), 1) << "a level ends once";
}

// At the moment when level one would unlock, level two waits for Afterrate. The unlock and the
// reward, 100 + 510 = 610, are then there without another frame.
TEST_F(CareerEnd, LevelTwoShowsTheRatingPromptAndUnlocksAfterIt) {
  Build();
  manager->CompleteLevel();
  Seconds(10.6f);
  EXPECT_TRUE(manager->rateus->activeSelf());
  EXPECT_EQ(store->GetInt("Unlockelvel"), 1);
  manager->Afterrate();
  EXPECT_EQ(store->GetInt("Unlockelvel"), 2);
  EXPECT_EQ(store->GetInt("Currency"), 610);
}

// A hit greater than the health left ends the level at once, with the bar at 0 and not at -1. Both
// calls after it must leave the single failure event alone.
TEST_F(CareerEnd, HealthAtZeroFailsOnceAndLaterDamageIsIgnored) {
  Build();
  manager->HealthBar->SetValue(4.0f);
  manager->damagecall(5.0f, 1.0f);
  EXPECT_EQ(health(), 0.0f);
  EXPECT_FALSE(car()->running());
  manager->damagecall(5.0f, 1.0f);
  manager->LevelFail();
  EXPECT_EQ(Analytics::Count("CAREAR LEVEL FAILED1"), 1);
  EXPECT_FALSE(manager->Failed->activeSelf());
  // One frame more than a second: the panel follows the failure after a delay.
  Seconds(1.02f);
  EXPECT_TRUE(manager->Failed->activeSelf());
}

TEST_F(CareerEnd, ARoadsideHitFallsInStepsOfPointFifteen) {
  Build();
  manager->damagecall(5.0f, 1.0f);
  EXPECT_NEAR(health(), 99.85f, 1e-3);
  // The first step falls with the hit itself. The waits really last 0.26 s, so 8 s bring 30 more
  // steps and leave 95.35. The 34th step comes after 33 waits, about 8.6 s, and reaches 94.9, the
  // first value not above 95.
  Seconds(8.0f);  // a step every 0.25 s (each wait ends on the first 0.02 s frame past it)
  EXPECT_GT(health(), 95.0f);
  Seconds(1.0f);
  EXPECT_NEAR(health(), 100.0f - 34 * 0.15f, 1e-3) << "34 steps reach 95";
  Seconds(2.0f);
  EXPECT_NEAR(health(), 100.0f - 34 * 0.15f, 1e-3) << "the update ended";
}

// A negative second argument raises the bar in the same steps. From 8 it takes 67 of them to reach
// 18, ending at 18.05, which is why the upper bound leaves a little room.
TEST_F(CareerEnd, ARepairCheckpointRaisesTheBarToAtMostAHundredAndNeverFails) {
  Build();
  manager->HealthBar->SetValue(8.0f);
  manager->damagecall(10.0f, -1.0f);
  EXPECT_FALSE(manager->levelEnded);
  Seconds(20.0f);
  EXPECT_GE(health(), 18.0f);
  EXPECT_LT(health(), 18.2f);
  manager->HealthBar->SetValue(97.0f);
  // 97 + 10 would be 107, which the bar cannot show. The update has to end at 100, since one still
  // waiting for 107 would work against the next hit.
  manager->damagecall(10.0f, -1.0f);
  Seconds(20.0f);
  EXPECT_NEAR(health(), 100.0f, 0.16f);
  // The rising update has ended: a hit now falls as usual.
  manager->damagecall(5.0f, 1.0f);
  Seconds(10.0f);
  EXPECT_LT(health(), 95.1f);
  EXPECT_FALSE(manager->levelEnded);
}

using CareerFuel = CareerTest;

TEST_F(CareerFuel, AnEmptyTankOpensThePanelOnceAndGivingUpFailsWithTheEngineOff) {
  Build();
  car()->fuel = 0.3f;
  car()->idleFuelPerSecond = 1.0f;
  Seconds(0.2f);
  EXPECT_TRUE(manager->isfuelfinish);
  EXPECT_TRUE(manager->FuelPanel->activeSelf());
  EXPECT_TRUE(manager->stopHold);
  EXPECT_TRUE(car()->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(car()->running());
  // Giving up goes through the component on the panel and not through the manager, and it must
  // close the panel as well as fail the level.
  auto* give_up = manager->FuelPanel->AddComponent<FailFreemode>();
  give_up->LevelFail();
  EXPECT_FALSE(manager->FuelPanel->activeSelf());
  Seconds(1.1f);
  EXPECT_TRUE(manager->Failed->activeSelf());
  EXPECT_FALSE(car()->running()) << "giving up does not restart the engine";
  EXPECT_TRUE(Analytics::HasEvent("CAREAR LEVEL FAILED1"));
}

// The second call finds a full tank and a running engine, so it must not act as a switch that
// turns the engine off. The reward also has to release the freeze that finishfuel set.
TEST_F(CareerFuel, RewardedFuelFillsTheTankAndARepeatKeepsTheEngineRunning) {
  Build();
  manager->finishfuel();
  manager->Rewardfuel();
  manager->Rewardfuel();
  EXPECT_TRUE(car()->running());
  EXPECT_EQ(car()->fuel, 100.0f);
  EXPECT_FALSE(manager->isfuelfinish);
  EXPECT_FALSE(car()->GetComponent<Rigidbody>()->isKinematic);
}

TEST_F(CareerFuel, RefuellingShowsThePickUpOnlyWhileTheRouteWaitsForIt) {
  Build(false, true);
  EXPECT_TRUE(route->fuelpoint->activeSelf());
  EXPECT_FALSE(pick->activeSelf()) << "a fuel level shows only the station first";
  manager->SetStopHold(true);
  manager->fuelrefillcall();
  EXPECT_FALSE(car()->running());
  // This wait and the next bracket the four seconds a refuel takes. The engine restart, the
  // release of the hold and the pick-up all come at its end.
  Seconds(3.9f);
  EXPECT_FALSE(pick->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(pick->activeSelf());
  EXPECT_TRUE(car()->running());
  EXPECT_FALSE(manager->stopHold);
  // Hidden by hand, so that if it is active after the second refuel, only that refuel can have
  // shown it.
  pick->SetActive(false);
  route->PickPassenger();
  manager->fuelrefillcall();
  Seconds(4.2f);
  EXPECT_FALSE(pick->activeSelf()) << "after boarding a refuel does not bring the pick-up back";
}

using CareerPause = CareerTest;

// Pause and stop are separate reasons to freeze the body, and it stays kinematic while either one
// holds. The test ends them in both orders: first the pause before the stop, then the stop before
// the pause.
TEST_F(CareerPause, ResumeKeepsAStopsFreezeAndTheStopsEndKeepsThePause) {
  Build();
  manager->Pause = Panel("Pause");
  Rigidbody* body = car()->GetComponent<Rigidbody>();
  manager->SetStopHold(true);
  manager->paused();
  EXPECT_TRUE(manager->Pause->activeSelf());
  manager->Resume();
  EXPECT_TRUE(body->isKinematic) << "still stopped";
  manager->paused();
  manager->SetStopHold(false);
  EXPECT_TRUE(body->isKinematic) << "still paused";
  manager->Resume();
  EXPECT_FALSE(body->isKinematic);
}

}  // namespace
}  // namespace rk::testing

namespace rk::testing {
namespace {

// The test never links the prompt to the manager, yet closing the prompt must bring the same
// unlock that a direct call to Afterrate does.
TEST_F(CareerEnd, TheRatingPromptHandsBackToTheManagerWhenItCloses) {
  Build();
  GameObject* prompt = engine->CreateObject("rateus");
  auto* rate = prompt->AddComponent<rate_us>();
  manager->CompleteLevel();
  Seconds(10.6f);
  rate->Open_complete_panel();
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(store->GetInt("Unlockelvel"), 2) << "results and unlock follow the prompt";
}

}  // namespace
}  // namespace rk::testing
