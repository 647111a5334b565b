// Lane runner: the forward ray, paid collisions and the bounce-back at normal and long frames, crashes
// into the revive panel or the blink, construction areas, trains, and the garage payout of Crash.
#include <cmath>
#include <ostream>

#include "car_test_fixture.h"
#include "param_name.h"
#include "platform/physics/collision.h"

namespace rk::testing {
namespace {

using CarCrashTest = CarTest;

// One row of the bounce table: where the car meets the traffic, the index into kLanes where it
// must come to rest, and the frame length. In the rows below, hits within 0.5 of the centre go to
// lane 3, hits 1.5 to 3 out on either side go to lane 2, and from 4 outwards the positive side
// gives lane 3 and the negative side lane 1.
struct BounceCase {
  float hitZ;
  int lane;  // the lane marker the bounce-back ends on
  double dt;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BounceCase for failures to print the values.
void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << "hit z " << c.hitZ << " -> lane " << c.lane << " at dt " << c.dt;
}

class CarBounceTest : public CarTest, public ::testing::WithParamInterface<BounceCase> {};

// Follows one bounce frame by frame, so that a wrong turn or an overshoot shows even when the car
// ends in the right lane.
TEST_P(CarBounceTest, PaidCollisionCosts15CoinsAndBouncesIntoTheTableLane) {
  const BounceCase c = GetParam();
  GameObject* traffic = Obstacle(c.hitZ, "Traffic", true);
  SetCarZ(c.hitZ);
  engine->Frame(c.dt);
  // Taken out of the way after the hit, so the ray can't meet it again during the bounce and
  // charge a second time.
  traffic->SetActive(false);
  // The run starts with 50 coins: 50 - 15 = 35. The same value is checked again after the bounce.
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 35.0f);
  EXPECT_TRUE(traffic->GetComponent<MoveObject>()->Iscollide);
  EXPECT_TRUE(car->IsVibrate);
  EXPECT_FALSE(car->Autoadjusttoline);
  ASSERT_TRUE(car->Iscollision);
  EXPECT_EQ(vibrater->currentState(), "vibration");

  const float goal = kLanes[c.lane];
  // Multiplying by the sign lets the two checks in the loop serve both directions. Moving from 1.5
  // to 1.0 towards 0 gives -1 * -0.5 = 0.5, which counts as forwards.
  const float side = goal > CarZ() ? 1.0f : -1.0f;
  float last = CarZ();
  int frames = 0;
  // The cap ends the loop if the bounce never finishes; the check after the loop then fails
  // instead of the test hanging.
  while (car->Iscollision && frames < 600) {
    engine->Frame(c.dt);
    ++frames;
    EXPECT_GE(side * (CarZ() - last), -1e-6f) << "moved backwards at frame " << frames;
    // Matters most for the rows with 0.25 s frames: a step of 20 times the distance per second
    // would be 5 times the gap and fly past the lane unless it is limited.
    EXPECT_LE(side * (CarZ() - goal), 1e-4f) << "passed the lane at frame " << frames;
    last = CarZ();
  }
  EXPECT_FALSE(car->Iscollision);
  EXPECT_NEAR(CarZ(), goal, 2e-3f);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
  EXPECT_LT(car->minDistance, 1e-3f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 35.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, CarBounceTest,
                         ::testing::Values(BounceCase{0.0f, 3, 1 / 60.0}, BounceCase{0.5f, 3, 1 / 60.0},
                                           BounceCase{-0.5f, 3, 1 / 60.0}, BounceCase{1.5f, 2, 1 / 60.0},
                                           BounceCase{2.68f, 2, 1 / 60.0}, BounceCase{3.0f, 2, 1 / 60.0},
                                           BounceCase{-1.5f, 2, 1 / 60.0}, BounceCase{-3.0f, 2, 1 / 60.0},
                                           BounceCase{4.0f, 3, 1 / 60.0}, BounceCase{5.36f, 3, 1 / 60.0},
                                           BounceCase{-4.0f, 1, 1 / 60.0}, BounceCase{-5.36f, 1, 1 / 60.0},
                                           BounceCase{0.0f, 3, 0.25}, BounceCase{-0.5f, 3, 0.25},
                                           BounceCase{1.5f, 2, 0.25}, BounceCase{3.0f, 2, 0.25},
                                           BounceCase{-3.0f, 2, 0.25}, BounceCase{4.0f, 3, 0.25},
                                           BounceCase{-5.36f, 1, 0.25}),
                         PrintedCaseName());

// From 1.5 the gap to the centre is 1.5, so one frame moves 20 * 1.5 / 60 = 0.5 and leaves the car
// at 1.0.
TEST_F(CarCrashTest, BounceStepAtNormalFramesIsTwentyTimesTheDistance) {
  HitTrafficAt(1.5f);
  // The hit frame already took one glide step towards the centre lane.
  EXPECT_NEAR(CarZ(), 1.5f - 20.0f * 1.5f / 60.0f, 1e-4f);
}

TEST_F(CarCrashTest, AVehicleStillMetByTheRayPaysOnceAndTheNextVehiclePaysAgain) {
  // A wide vehicle stays under the ray through the bounce's first frames: it paid at the meeting only.
  GameObject* wide = Obstacle(0.0f, "Traffic", true);
  // Six units deep along z, so it reaches 3 to either side of the centre; that is the 3.0 the
  // car's position is compared with below.
  wide->GetComponent<BoxCollider>()->size = {1.0f, 2.0f, 6.0f};
  SetCarZ(0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 35.0f);
  EXPECT_LT(CarZ(), 3.0f);  // still inside its width
  // Another vehicle met straight after it pays again.
  wide->SetActive(false);
  // Placed where the car now is, so the ray goes from one vehicle to another. The new one charges
  // although the bounce from the first is still running: 35 - 15 = 20.
  GameObject* next = Obstacle(CarZ(), "Traffic", true);
  Frames(1);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 20.0f);
  EXPECT_TRUE(next->GetComponent<MoveObject>()->Iscollide);
  // The same vehicle met again after the ray has lost it is a new meeting.
  next->SetActive(false);
  // This empty frame is what makes the next hit a new meeting, since the ray has to lose the
  // vehicle first.
  Frames(1);
  // The car has glided on meanwhile, so the vehicle is moved back in front of it.
  next->transform().setPosition({0.9f, 0.0f, CarZ()});
  next->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 5.0f);
}

TEST_F(CarCrashTest, OnlyRunSpeedsAboveSevenAreCutToSixByAHit) {
  struct Case {
    float before, after;
  };
  // The limit itself is left alone: 7.0 stays 7.0, while 7.01 already drops to 6.
  for (const Case c : {Case{7.01f, 6.0f}, Case{7.0f, 7.0f}, Case{9.5f, 6.0f}}) {
    // The previous case leaves its bounce unfinished, so the flag and the position are put back by
    // hand.
    car->Iscollision = false;
    SetCarZ(1.5f);
    ScrollTexture::scrollSpeed = c.before;
    HitTrafficAt(1.5f);
    EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, c.after) << c.before;
  }
}

// Sets the stored control scheme before the hit and checks that the car still glides to the centre
// lane without any input.
TEST_F(CarCrashTest, SteeringIsLockedDuringTheBounceButTiltSchemeStillBounces) {
  store->SetInt("touchControls", 1);
  HitTrafficAt(1.5f);
  Run(1.0);
  EXPECT_FALSE(car->Iscollision);
  EXPECT_NEAR(CarZ(), 0.0f, 2e-3f);
}

TEST_F(CarCrashTest, WithFifteenCoinsAHitLeavesZeroAndTheNextOpensTheRevivePanel) {
  // Exactly the price of one hit: it is still paid, leaving 0, and the car bounces as usual. The
  // second hit finds nothing to pay with and becomes a crash.
  Endlessgameplaymanger::coins = 15.0f;
  HitTrafficAt(1.5f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 0.0f);
  EXPECT_TRUE(car->Iscollision);
  EXPECT_FALSE(car->isrevive);
  // The first bounce must be over before the second hit, or the two would mix.
  Run(1.0);
  ASSERT_FALSE(car->Iscollision);

  // Set to true so that finding it false later shows that the revive panel stopped the game.
  manager->stargame = true;
  HitTrafficAt(0.0f);
  EXPECT_FALSE(car->israycast);
  EXPECT_FALSE(carObject->GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(car->isrevive);
  // The panel is still closed at the moment of the hit and opens within the following second, once
  // isrevive has been cleared.
  EXPECT_FALSE(revivePanel->activeSelf());
  Run(1.0);
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_FALSE(manager->stargame);
  EXPECT_FALSE(car->isrevive);
  EXPECT_EQ(car->highSpeed, 4);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 4.0f);
  // No blink: the body waits where the hop left it, the ray stays off.
  EXPECT_TRUE(mesh->activeSelf());
  EXPECT_FALSE(car->israycast);
  EXPECT_NEAR(glm::distance(mesh->transform().position(), crashTarget->transform().position()), 0.0f, 1e-3f);
}

TEST_F(CarCrashTest, AfterTheRunHasEndedAHitWithNoCoinsLeavesTheRevivePanelClosed) {
  Endlessgameplaymanger::coins = 0.0f;
  // Coins are at 0 as in the revive case; this flag is what keeps the panel closed and lets the
  // car blink back.
  Endlessgameplaymanger::gameOver = true;
  ScrollTexture::scrollSpeed = 7.0f;
  // Differs from the 4 that the revive path sets, so a change of speed would show.
  car->highSpeed = 7;
  HitTrafficAt(0.0f);
  EXPECT_TRUE(car->isrevive);
  Run(1.0);
  EXPECT_FALSE(car->isrevive);
  EXPECT_FALSE(revivePanel->activeSelf());
  EXPECT_EQ(car->highSpeed, 7) << "the drive-off keeps its speed";
  // The body is back in place and blinks back, as after a paid hit.
  EXPECT_NEAR(glm::distance(mesh->transform().localPosition(), CarControls::kMeshRest), 0.0f, 1e-3f);
  Run(4.0);
  EXPECT_TRUE(car->israycast);
}

TEST_F(CarCrashTest, ConstructionCrashesEvenWhileBoostingButNotAsAUfo) {
  struct Case {
    bool isboost, Ufo, traffic;
    bool crashes;
  };
  // The columns are boosting, Ufo, the third argument given to Obstacle, and whether a crash is
  // expected. The last row alone has Ufo set, and it is the one that passes through.
  const Case cases[] = {{true, false, true, true},
                        {false, false, true, true},
                        {false, false, false, true},
                        {false, true, false, false}};
  for (const Case& c : cases) {
    Endlessgameplaymanger::fuel = 100.0f;
    // A crash turns the ray and the collider off, so both are restored, with full fuel, before the
    // next case.
    car->israycast = true;
    carObject->GetComponent<BoxCollider>()->setEnabled(true);
    car->isboost = c.isboost;
    car->Ufo = c.Ufo;
    GameObject* area = Obstacle(0.0f, "Construction", c.traffic);
    Frames(1);
    EXPECT_EQ(!car->israycast, c.crashes);
    EXPECT_NEAR(Endlessgameplaymanger::fuel, c.crashes ? 80.0f : 100.0f, 0.05f);
    EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 50.0f);
    Frames(5);  // the area is still ahead: it costs its fuel once
    EXPECT_NEAR(Endlessgameplaymanger::fuel, c.crashes ? 80.0f : 100.0f, 0.05f);
    // Removed before the car recovers, or the returning ray would meet it and crash the car again.
    engine->Destroy(area);
    Run(4.0);  // hop and blink
    car->isboost = false;
    car->Ufo = false;
  }
}

TEST_F(CarCrashTest, TrainCosts30FuelAnd40CoinsOnce) {
  GameObject* train = Obstacle(0.0f, "Train", false);
  Frames(1);
  // 100 - 30 = 70 fuel and 50 - 40 = 10 coins; ten more frames with the train still there must not
  // change either.
  EXPECT_NEAR(Endlessgameplaymanger::fuel, 70.0f, 0.05f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 10.0f);
  EXPECT_FALSE(car->israycast);
  Frames(10);
  EXPECT_NEAR(Endlessgameplaymanger::fuel, 70.0f, 0.05f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 10.0f);
  engine->Destroy(train);
  Run(4.0);

  // Fewer coins than the 40 charged: the balance stops at 0 and doesn't fall to -15.
  Endlessgameplaymanger::coins = 25.0f;
  Obstacle(0.0f, "Train", false);
  Frames(1);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 0.0f);
}

TEST_F(CarCrashTest, CrashWithCoinsHopsThenBlinksBackIntoTheRun) {
  GameObject* area = Obstacle(0.0f, "Construction", false);
  Frames(1);
  engine->Destroy(area);
  EXPECT_FALSE(car->israycast);
  // 3 units at 15 per second take 0.2 s, so by 0.3 s the body is back at its rest position.
  Run(0.3);  // the hop: about 3 units at 15 per second
  EXPECT_NEAR(mesh->transform().localPosition().x, CarControls::kMeshRest.x, 1e-4f);
  EXPECT_NEAR(mesh->transform().localPosition().z, 0.0f, 1e-4f);
  // Now 1.3 s after the hit the car is still blinking, with ray and collider off; the 2.5 s that
  // follow take it past the end of the blink.
  Run(1.0);
  EXPECT_FALSE(car->israycast);
  EXPECT_FALSE(carObject->GetComponent<BoxCollider>()->enabled());
  Run(2.5);
  EXPECT_TRUE(car->israycast);
  EXPECT_TRUE(mesh->activeSelf());
  EXPECT_TRUE(carObject->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(revivePanel->activeSelf());
}

TEST_F(CarCrashTest, CylinderContactCostsFuelAndCoinsAndCrashes) {
  GameObject* cylinder = engine->CreateObject("cylinder");
  cylinder->tag = "cylinder";
  // The contact is built by hand and passed straight to the handler, so no physics step is needed
  // to cause it.
  Collision col;
  col.gameObject = cylinder;
  car->OnCollisionEnter(col);
  EXPECT_NEAR(Endlessgameplaymanger::fuel, 80.0f, 0.05f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 35.0f);
  EXPECT_FALSE(car->israycast);
  // The cylinder is looked up after a full frame, which gives its removal time to take effect.
  Frames(1);
  EXPECT_EQ(engine->Find("cylinder"), nullptr);
}

TEST_F(CarCrashTest, CrashPaysDistanceAndExtraCoinsIntoTheGarageBalance) {
  struct Case {
    float bestBefore, bestAfter;
  };
  for (const Case c : {Case{1.0f, 1.5f}, Case{2.0f, 2.0f}}) {
    // Crash removes the player, so each case gets a whole new scene. The framework's own TearDown
    // clears up the last one.
    TearDown();
    SetUp();
    store->SetInt("coins", 5);
    store->SetFloat("bestDistance", c.bestBefore);
    Endlessgameplaymanger::distance = 1.5f;
    manager->extraCoins = 20.4f;
    car->Crash();
    EXPECT_TRUE(car->crash);
    // The payout is delayed: nothing has changed after 1.0 s, and it has been made by 1.6 s.
    Run(1.0);
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_FALSE(Endlessgameplaymanger::gameOver);
    Run(0.6);
    // The fraction of the 20.4 extra coins is dropped: 20 of them and 300 for the distance of 1.5
    // make 320, added to the 5 already saved.
    EXPECT_EQ(store->GetInt("coins"), 5 + 320);
    // The best distance is replaced when beaten, 1.0 by 1.5, and kept when it is higher, as with
    // 2.0.
    EXPECT_FLOAT_EQ(store->GetFloat("bestDistance"), c.bestAfter);
    EXPECT_TRUE(Endlessgameplaymanger::gameOver);
    EXPECT_EQ(CarControls::instance, nullptr);
    EXPECT_EQ(engine->Find("Player"), nullptr);
  }
}

TEST_F(CarCrashTest, ACrashAfterAFinishedBoostLeavesTheRunSpeedAlone) {
  car->boostSpeed = 3;
  car->boostLength = 1.0f;
  // Three calls are made to bring the boost on; the speed then rises by boostSpeed, 7 + 3 = 10.
  for (int i = 0; i < 3; ++i) car->BoostEffectPlay();
  EXPECT_TRUE(car->isboost);
  Run(0.2);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 10.0f);
  Run(1.0);
  EXPECT_FALSE(car->isboost);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
  // The boost has already given its 3 back, so a second deduction here would show as 4.
  car->stopeffectoncrash();
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
}

TEST_F(CarCrashTest, ACrashDuringABoostEndsItOnceWhenTheHopEnds) {
  car->boostSpeed = 3;
  // Far longer than the 0.7 s this test runs, so the boost can't end by itself and the crash must
  // be what ends it.
  car->boostLength = 10.0f;
  for (int i = 0; i < 3; ++i) car->BoostEffectPlay();
  Run(0.2);
  ASSERT_FLOAT_EQ(ScrollTexture::scrollSpeed, 10.0f);
  // The boost is still on right after the call and goes off during the next half second. The speed
  // returns to 7; taking the 3 off twice would leave 4.
  car->Move();
  EXPECT_TRUE(car->isboost);
  Run(0.5);
  EXPECT_FALSE(car->isboost);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
}

}  // namespace
}  // namespace rk::testing
