// Run manager while running: tap-to-play, distance and fuel, the fuel-out, the boost meter, coin texts,
// letters and the jet ride, warnings, the checkpoint, and the camera turn.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <ostream>

#include "manager_test_fixture.h"
#include "param_name.h"

namespace rk::testing {
namespace {

// Exercises the manager during a run, both frame by frame and by calling single updates directly.
// SetUp stops just after the countdown, with the run flag still off, so a test either taps or sets
// gm->stargame itself to let distance and fuel count. Both follow ScrollTexture::scrollSpeed,
// which the tests write by hand. Delayed effects such as letters and warnings are checked shortly
// before and shortly after they are due.
class ManagerRunTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    Build();
    Run(4.1);  // countdown over, waiting for the tap
  }
};

TEST_F(ManagerRunTest, TapToPlaySetsTopSpeedSevenAndStartsTheTraffic) {
  EXPECT_FALSE(spawner->spawning());
  gm->TapToPlay();
  EXPECT_EQ(car->highSpeed, 7);
  EXPECT_TRUE(car->isControl);
  EXPECT_TRUE(gm->stargame);
  EXPECT_TRUE(spawner->spawning());
  EXPECT_TRUE(rec().WasPlayed("button_sound_clip"));
}

TEST_F(ManagerRunTest, DistanceAndFuelFollowTheRunSpeed) {
  // The flag alone is enough to make distance and fuel count; the tap is not needed for that.
  gm->stargame = true;
  car->highSpeed = 7;
  ScrollTexture::scrollSpeed = 7.0f;  // no road scroller in this slice: the speed stays put
  Run(10.0);
  // Each unit of speed adds 0.005 km per second, so 7 x 0.005 x 10 s = 0.35 km. Fuel drops by 0.1
  // per unit of speed per second, here 7 in all, which leaves 93.
  EXPECT_NEAR(Endlessgameplaymanger::distance, 0.35f, 1e-3f);
  EXPECT_EQ(distanceText->text, "0.35 KM");
  EXPECT_NEAR(Endlessgameplaymanger::fuel, 93.0f, 0.05f);
  EXPECT_EQ(fuelvalue->text, "93 %");
}

TEST_F(ManagerRunTest, NothingCountsBeforeTheTapOrAfterTheEnd) {
  ScrollTexture::scrollSpeed = 7.0f;
  Run(1.0);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::distance, 0.0f);
  gm->stargame = true;
  // The end of the run outranks the run flag: with both set, distance and fuel must stand still.
  Endlessgameplaymanger::gameOver = true;
  Run(1.0);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::distance, 0.0f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::fuel, 100.0f);
}

// One call of updatefuel() from a given tank and speed, with the fuel and the panel state expected
// right after it.
struct FuelCase {
  float fuel;
  float speed;
  bool fuelOut;
  float after;  // expected fuel after one call (tolerance 0.01)
};

class ManagerFuelTest : public ManagerRunTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(ManagerFuelTest, FuelOutRefillsAndOpensTheRevivePanel) {
  const FuelCase c = GetParam();
  gm->stargame = true;
  ScrollTexture::scrollSpeed = c.speed;
  Endlessgameplaymanger::fuel = c.fuel;
  // Called directly, without driving a frame, so exactly one step of fuel use is applied.
  gm->updatefuel();
  EXPECT_NEAR(Endlessgameplaymanger::fuel, c.after, 0.01f);
  EXPECT_EQ(revivepanel->activeSelf(), c.fuelOut);
  // Running dry stops the run, mutes the sound and opens the revive panel in the same call;
  // otherwise none of the three changes.
  EXPECT_EQ(gm->stargame, !c.fuelOut);
  EXPECT_EQ(AudioListener::pause, c.fuelOut);
  if (c.fuelOut) {
    EXPECT_EQ(car->highSpeed, 4);
    EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 4.0f);
    EXPECT_EQ(fuelvalue->text, "100 %");
  }
}

// Fuel is used first, then compared with 1. A tank of exactly 1 survives at speed 0 but not at
// speed 7, where one step takes it just below. Running out refills to 100 whatever was left, even
// from -20, and 150 is cut to 100. At speed 7 one step of a sixtieth of a second uses 0.7 / 60.
INSTANTIATE_TEST_SUITE_P(
    Table, ManagerFuelTest,
    ::testing::Values(FuelCase{0.5f, 0.0f, true, 100.0f}, FuelCase{1.0f, 0.0f, false, 1.0f},
                      FuelCase{1.0f, 7.0f, true, 100.0f}, FuelCase{0.0f, 7.0f, true, 100.0f},
                      FuelCase{-20.0f, 7.0f, true, 100.0f}, FuelCase{150.0f, 0.0f, false, 100.0f},
                      FuelCase{50.0f, 7.0f, false, 50.0f - 0.7f / 60.0f}),
    PrintedCaseName());

TEST_F(ManagerRunTest, AFullTankLastsAbout143SecondsAtSpeedSeven) {
  gm->stargame = true;
  ScrollTexture::scrollSpeed = 7.0f;
  double t = 0.0;
  // The 200 s limit ends the loop if the panel never opens, and the check on t then fails.
  while (!revivepanel->activeSelf() && t < 200.0) {
    engine->Frame(0.05);
    t += 0.05;
  }
  // The tank is out below 1, not at 0, so 99 units are used at 0.7 per second, about 141.4 s. The
  // tolerance of 0.2 s equals four of these frames.
  EXPECT_NEAR(t, 99.0 / 0.7, 0.2);
  EXPECT_FALSE(gm->stargame);
}

// One mode and boost count with the text, button and child states that updateboost() should leave.
struct BoostCase {
  int mode;
  int boosts;
  std::string text;
  bool buttonShown, interactable, childShown;
};

void PrintTo(const BoostCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", " << c.boosts << " boosts";
}
void PrintTo(const FuelCase& c, std::ostream* os) { *os << "fuel " << c.fuel << " at speed " << c.speed; }

class ManagerBoostTest : public ManagerRunTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(ManagerBoostTest, BoostMeterFollowsTheMode) {
  const BoostCase c = GetParam();
  store->SetInt("Multiplayer", c.mode);
  // A marker text, so that a mode that leaves the text alone can be told from one that rewrites
  // it.
  boosttext->text = "before";
  boostbtn->SetActive(true);  // the endless start hid it
  Endlessgameplaymanger::boostcount = c.boosts;
  gm->updateboost();
  EXPECT_EQ(boosttext->text, c.text);
  EXPECT_EQ(boostbtn->activeSelf(), c.buttonShown);
  EXPECT_EQ(boostbtn->GetComponent<Button>()->interactable, c.interactable);
  EXPECT_EQ(boostChild->activeSelf(), c.childShown);
}

// Endless mode shows the count out of three and hides the button. A race shows the bare count, and
// with no boosts it keeps the button visible but locks it and hides its child. Mode 5 belongs to
// neither and leaves text and button untouched.
INSTANTIATE_TEST_SUITE_P(Table, ManagerBoostTest,
                         ::testing::Values(BoostCase{0, 2, "2 /3", false, true, true},
                                           BoostCase{1, 0, "0", true, false, false},
                                           BoostCase{1, 2, "2", true, true, true},
                                           BoostCase{5, 2, "before", true, true, true}),
                         PrintedCaseName());

TEST_F(ManagerRunTest, CoinTextUsesTheDefaultNumberFormat) {
  struct Case {
    float coins;
    const char* text;
  };
  // Whole values are written without decimals. Negative zero, NaN and infinity all read "0", so
  // the player sees no sign or word in the coin counter.
  const Case cases[] = {{50.0f, "50"},
                        {35.0f, "35"},
                        {12.5f, "12.5"},
                        {0.0f, "0"},
                        {-0.0f, "0"},
                        {std::numeric_limits<float>::quiet_NaN(), "0"},
                        {std::numeric_limits<float>::infinity(), "0"}};
  for (const Case& c : cases) {
    Endlessgameplaymanger::coins = c.coins;
    gm->updatcoins();
    EXPECT_EQ(coinstext->text, c.text) << c.coins;
  }
}

TEST_F(ManagerRunTest, FixedFormatRoundsHalvesAwayAndNeverPrintsMinusZero) {
  struct Case {
    float v;
    int decimals;
    const char* text;
  };
  // 2.5 tells the rounding rule apart, since rounding halves to even would give 2. 0.125 is exact
  // in binary, so it is a true half as well and becomes 0.13. -0.3 would round to minus zero,
  // which has to lose its sign.
  const Case cases[] = {{2.5f, 0, "3"},      {2.49f, 0, "2"},      {-0.3f, 0, "0"},
                        {0.125f, 2, "0.13"}, {2.3456f, 2, "2.35"}, {std::nanf(""), 2, "0"}};
  for (const Case& c : cases) EXPECT_EQ(Endlessgameplaymanger::Fixed(c.v, c.decimals), c.text) << c.v;
}

TEST_F(ManagerRunTest, LettersOneAndTwoAreCountedAfterASecond) {
  store->SetInt("letter", 0);
  gm->LetterCall();
  EXPECT_TRUE(Fun->activeSelf());
  // 0.9 s and then 1.1 s bracket the one second that passes between the call and the stored count.
  Run(0.9);
  EXPECT_EQ(store->GetInt("letter"), 0);
  Run(0.2);
  EXPECT_EQ(store->GetInt("letter"), 1);
  EXPECT_TRUE(letters[0]->activeSelf());
  EXPECT_FALSE(letters[1]->activeSelf());
  gm->LetterCall();
  Run(1.1);
  EXPECT_EQ(store->GetInt("letter"), 2);
  EXPECT_TRUE(letters[1]->activeSelf());
  EXPECT_FALSE(letters[2]->activeSelf());
}

TEST_F(ManagerRunTest, TheThirdLetterStartsTheJetRideTwoSecondsLater) {
  store->SetInt("letter", 2);
  // Control is on from the start, so its loss later can only come from the jet ride.
  car->isControl = true;
  gm->LetterCall();
  Run(1.1);
  // The third letter is stored as 0, not 3, while all three marks stay lit until the ride begins.
  EXPECT_EQ(store->GetInt("letter"), 0);
  for (GameObject* mark : letters) EXPECT_TRUE(mark->activeSelf());
  EXPECT_FALSE(car->israycast);
  EXPECT_TRUE(car->isControl);
  Endlessgameplaymanger::gameOver = true;  // the count is reset even if the run ends meanwhile
  // This brings the clock to 2.1 s after the call. The ride starts within this second and clears
  // the marks, even though gameOver was set in between.
  Run(1.0);
  EXPECT_FALSE(car->isControl) << "the jet ride has started";
  EXPECT_TRUE(car->Jet->activeSelf());
  for (GameObject* mark : letters) EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(store->GetInt("letter"), 0);
}

TEST_F(ManagerRunTest, LetterMarksShowUpToTheStoredLetter) {
  for (int stored : {0, 1, 2}) {
    store->SetInt("letter", stored);
    gm->LetterONOff();
    // The marks run one ahead of the stored number: 0 lights the first, 2 lights all three.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(letters[i]->activeSelf(), i <= stored) << stored << " " << i;
  }
}

TEST_F(ManagerRunTest, TrainWarningShowsAfterTheTriggersWait) {
  GameObject* crossing = engine->CreateObject("train crossing");
  // The object stays inactive while the wait is set, so the component first becomes active with
  // 0.5 already in place.
  crossing->SetActive(false);
  crossing->AddComponent<warning>()->wait = 0.5f;
  crossing->SetActive(true);
  Run(0.4);
  EXPECT_FALSE(trainwaring->activeSelf());
  Run(0.2);
  EXPECT_TRUE(trainwaring->activeSelf());
  gm->TrainEnabler();
  EXPECT_TRUE(Train->activeSelf());
}

TEST_F(ManagerRunTest, ConstructionWarningOnlyInTheEndlessRun) {
  for (int mode : {1, 2, 0}) {
    // Mode 0 comes last because the warning it opens would still be showing when the other modes
    // are checked.
    store->SetInt("Multiplayer", mode);
    gm->constructionmessage();
    EXPECT_EQ(conswarning->activeSelf(), mode == 0) << mode;
  }
}

TEST_F(ManagerRunTest, CheckpointPaysTwentyAndCutsFuelBackToFull) {
  Endlessgameplaymanger::fuel = 95.0f;
  gm->checkpointreward();
  // A run starts with 50 coins, so the checkpoint's 20 make 70.
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 70.0f);
  // The bonus would take 95 past a full tank, so the result has to be cut to 100.
  EXPECT_LE(Endlessgameplaymanger::fuel, 100.0f);
  EXPECT_GT(Endlessgameplaymanger::fuel, 99.9f);
  EXPECT_EQ(coinstext->text, "70");
  EXPECT_TRUE(checkpointmsg->activeSelf());
  EXPECT_TRUE(gm->checkpointparticle->isPlaying());
  EXPECT_TRUE(rec().WasPlayed("checkpoint"));
}

TEST_F(ManagerRunTest, MouseButtonStatusIsKept) {
  gm->onmousebuttonstatus(true);
  EXPECT_TRUE(gm->mousbuttondown);
  gm->onmousebuttonstatus(false);
  EXPECT_FALSE(gm->mousbuttondown);
}

TEST_F(ManagerRunTest, CameraParentTurnsTowardsTargetExceptWhileBoosting) {
  rig->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // While boosting the rig must hold its rotation, so a second of frames leaves it at the
  // identity, where w is 1 or -1.
  car->isboost = true;
  Run(1.0);
  EXPECT_NEAR(std::abs(rig->transform().rotation().w), 1.0f, 1e-6f);
  car->isboost = false;
  // The absolute dot product measures how close two rotations are, with 1 meaning equal. The sign
  // is dropped because a quaternion and its negative describe the same rotation.
  const float before = std::abs(glm::dot(rig->transform().rotation(), gm->target));
  Frames(1);
  const float after = std::abs(glm::dot(rig->transform().rotation(), gm->target));
  EXPECT_GT(after, before);
  // One frame only has to bring the rig nearer, as the turn is gradual; after five seconds it must
  // have arrived.
  Run(5.0);
  EXPECT_NEAR(std::abs(glm::dot(rig->transform().rotation(), gm->target)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace rk::testing
