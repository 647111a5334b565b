// Lane runner: nearest lane, steering from the screen halves, the lane snap at normal and long frames,
// the lane guard, the countdown drive-in, the drive-off and the oncoming-lane bonus.
#include <cmath>
#include <limits>

#include "car_test_fixture.h"
#include "param_name.h"
#include "support/fresh_app_run.h"

namespace rk::testing {
namespace {

using CarSteeringTest = CarTest;

// The markers share the vehicle's x and y, so the distance is the gap in z alone. At 1.34 lanes 2
// and 3 are equally far (2.68 / 2) and the earlier one wins. At -4.0 lane 1 is 1.32 away and lane
// 0 is 1.36; at -4.1 lane 0 is nearer with 1.26. A z beyond the outer lane, such as 7.0, still
// yields that lane.
TEST_F(CarSteeringTest, FindTargetPicksTheNearestMarkerAndTheEarlierOnATie) {
  struct Case {
    float z;
    int marker;
    float distance;
  };
  const Case cases[] = {{0.0f, 2, 0.0f},   {1.0f, 2, 1.0f},   {1.34f, 2, 1.34f}, {1.5f, 3, 1.18f},
                        {-4.1f, 0, 1.26f}, {-4.0f, 1, 1.32f}, {7.0f, 4, 1.64f}};
  for (const Case& c : cases) {
    SetCarZ(c.z);
    EXPECT_EQ(car->FindTarget(), markers[c.marker]) << "z = " << c.z;
    EXPECT_NEAR(car->minDistance, c.distance, 1e-5f) << "z = " << c.z;
  }
  // With no markers the search returns null and leaves minDistance at infinity, so a caller has to
  // be ready for both.
  car->candidates.clear();
  EXPECT_EQ(car->FindTarget(), nullptr);
  EXPECT_EQ(car->minDistance, std::numeric_limits<float>::infinity());
}

// With movespeed 2 the vehicle steers at 10 units a second, so six frames cover 1.0 and three
// cover 0.5. The held side's arrow goes to full alpha while the other is not touched; the first
// frame after the release sets both to alpha 35.
TEST_F(CarSteeringTest, HeldHalvesSteerAtFiveTimesMovespeedAndLightTheArrow) {
  car->movespeed = 2.0f;
  manager->LEFT->color = Rgba::Clear();
  manager->RIGHT->color = Rgba::Clear();
  Press(kRightX);
  Frames(6);
  EXPECT_NEAR(CarZ(), 6 * 5.0f * 2.0f / 60.0f, 1e-4f);
  EXPECT_EQ(manager->RIGHT->color, Rgba::FromBytes(255, 255, 255, 255));
  EXPECT_EQ(manager->LEFT->color, Rgba::Clear());
  Release();
  Frames(1);
  EXPECT_EQ(manager->RIGHT->color, Rgba::FromBytes(255, 255, 255, 35));
  EXPECT_EQ(manager->LEFT->color, Rgba::FromBytes(255, 255, 255, 35));

  // Back to the middle lane first, since the released frame may already have begun a snap.
  SetCarZ(0.0f);
  Press(kLeftX);
  Frames(3);
  EXPECT_NEAR(CarZ(), -3 * 5.0f * 2.0f / 60.0f, 1e-4f);
  EXPECT_EQ(manager->LEFT->color, Rgba::FromBytes(255, 255, 255, 255));
}

// The highlight stops at 5.36 - 1.25 = 4.11, but the steering goes on to 5.36. The range is
// checked before a step, so the last step may pass it by less than one step of 5 / 60: from 4.5,
// eleven steps end near 5.417. After that, holding on changes nothing.
TEST_F(CarSteeringTest, NearTheEdgeSteeringMovesWithoutHighlightAndStopsAtTheRange) {
  SetCarZ(4.5f);  // beyond RightmoveRange - 1.25
  manager->RIGHT->color = Rgba::Clear();
  Press(kRightX);
  Frames(1);
  EXPECT_NEAR(CarZ(), 4.5f + 5.0f / 60.0f, 1e-4f);
  EXPECT_EQ(manager->RIGHT->color, Rgba::Clear());
  Frames(60);
  EXPECT_GE(CarZ(), 5.36f);
  EXPECT_LT(CarZ(), 5.36f + 5.0f / 60.0f + 1e-4f);
  const float held = CarZ();
  Frames(10);
  EXPECT_FLOAT_EQ(CarZ(), held);
}

// Steering tilts the "car mesh" child, not the vehicle itself, so the angle is read from the
// child's local rotation. Half a second of holding must tilt it by more than 6 degrees, and two
// seconds after the release it must be level again.
TEST_F(CarSteeringTest, StableCallsEaseTheBodyBackToTheLevelPose) {
  car->rightRotation = {12.0f, 0.0f, 0.0f};
  Press(kRightX);
  Frames(30);
  EXPECT_GT(glm::degrees(glm::angle(mesh->transform().localRotation())), 6.0f);
  Release();
  Frames(120);
  EXPECT_LT(glm::degrees(glm::angle(mesh->transform().localRotation())), 0.1f);
}

// Released halfway between lanes 2 and 3 after steering right: the snap keeps going right, never back,
// and settles on lane 3 without passing it, at a normal and at a long frame time.
class CarSnapTest : public CarTest, public ::testing::WithParamInterface<double> {};

// The single held frame is there to record the steering direction. At 1.34 the nearest-marker
// search ties and gives lane 2, which lies behind, so only the remembered direction can lead to
// lane 3. The upper bound matters at 0.25 s a frame: an uncapped step of 10 times the distance
// would be 2.5 times the gap and shoot past the lane.
TEST_P(CarSnapTest, ReleasedHalfwayAfterSteeringRightSettlesOnLane3) {
  const double dt = GetParam();
  Press(kRightX);
  Frames(1, dt);
  Release();
  SetCarZ(1.34f);
  float last = CarZ();
  for (int i = 0; i < static_cast<int>(3.0 / dt); ++i) {
    engine->Frame(dt);
    EXPECT_GE(CarZ(), last - 1e-6f) << "frame " << i;
    EXPECT_LE(CarZ(), kLanes[3] + 1e-4f) << "frame " << i;
    last = CarZ();
  }
  EXPECT_NEAR(CarZ(), kLanes[3], 1e-3f);
}

// Lane 2 is only 0.3 away and lane 1 is 2.38 away, yet the snap must take lane 1, because going
// back to the nearest marker would reverse the steering.
TEST_P(CarSnapTest, ReleasedJustPastALaneAfterSteeringLeftSettlesOnTheNextLaneLeft) {
  const double dt = GetParam();
  Press(kLeftX);
  Frames(1, dt);
  Release();
  SetCarZ(-0.3f);  // lane 2 is behind; lane 1 is the one ahead
  float last = CarZ();
  for (int i = 0; i < static_cast<int>(3.0 / dt); ++i) {
    engine->Frame(dt);
    EXPECT_LE(CarZ(), last + 1e-6f) << "frame " << i;
    EXPECT_GE(CarZ(), kLanes[1] - 1e-4f) << "frame " << i;
    last = CarZ();
  }
  EXPECT_NEAR(CarZ(), kLanes[1], 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CarSnapTest, ::testing::Values(1.0 / 60.0, 0.25), FrameTimeCaseName());

// One frame closes a sixth of the gap: 10 * 0.68 / 60 is about 0.113, so z becomes about 2.113.
// The gap shrinks with each frame, which makes the snap slow down as it nears the lane.
TEST_F(CarSteeringTest, SnapStepAtNormalFramesIsTenTimesTheDistance) {
  Press(kRightX);
  Frames(1);
  Release();
  SetCarZ(2.0f);  // lane 3 is nearest, 0.68 ahead
  Frames(1);
  EXPECT_NEAR(CarZ(), 2.0f + 10.0f * 0.68f / 60.0f, 1e-4f);
}

TEST_F(CarSteeringTest, WithoutLaneMarkersTheSnapStaysPut) {
  Press(kRightX);
  Frames(1);
  Release();
  // The markers go before SetCarZ, because SetCarZ itself runs FindTarget and would otherwise
  // still find one.
  car->candidates.clear();
  SetCarZ(1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(CarZ(), 1.0f);
}

// Pixel 640 belongs to neither half, so no direction is recorded and the release has nothing to
// snap towards. The vehicle is put at z = 1, off any lane, so that an unwanted snap would show.
TEST_F(CarSteeringTest, ThePointerExactlyOnTheSplitSteersAndSnapsNeitherWay) {
  SetCarZ(1.0f);
  Press(kMiddleX);
  Frames(20);
  EXPECT_FLOAT_EQ(CarZ(), 1.0f);
  Release();
  Frames(60);
  EXPECT_FLOAT_EQ(CarZ(), 1.0f);
}

TEST_F(CarSteeringTest, TiltSchemeDoesNotSteerNorSnap) {
  store->SetInt("touchControls", 1);
  SetCarZ(1.0f);
  Press(kRightX);
  Frames(30);
  EXPECT_FLOAT_EQ(CarZ(), 1.0f);
  Release();
  Frames(30);
  EXPECT_FLOAT_EQ(CarZ(), 1.0f);
}

// Steering needs isControl to be true and mousbuttondown to be false; either one alone blocks it.
// Each case starts on lane 2, and the release at its end keeps a held pointer from carrying over
// into the next.
TEST_F(CarSteeringTest, SteeringNeedsControlAndNoHeldSceneControl) {
  struct Case {
    bool isControl;
    bool mousbuttondown;
    bool moves;
  };
  for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    SetCarZ(0.0f);
    car->isControl = c.isControl;
    manager->mousbuttondown = c.mousbuttondown;
    Press(kRightX);
    Frames(5);
    EXPECT_EQ(CarZ() > 0.0f, c.moves) << c.isControl << c.mousbuttondown;
    Release();
    Frames(1);
  }
}

// The guard acts strictly beyond 25 on either side, so 25.0 and -25.0 are left alone. Marker 2 is
// moved off the vehicle's x and y to show that the whole position is copied, not just z.
TEST_F(CarSteeringTest, LaneGuardPutsTheVehicleOnMarker2) {
  markers[2]->transform().setPosition({2.5f, 0.25f, 0.0f});
  struct Case {
    float z;
    bool guarded;
  };
  for (const Case c : {Case{25.5f, true}, Case{-26.0f, true}, Case{25.0f, false}, Case{-25.0f, false}}) {
    store->SetInt("touchControls", 1);  // nothing else moves the vehicle
    SetCarPosition({2.0f, 0.0f, c.z});
    Frames(1);
    const glm::vec3 p = carObject->transform().position();
    if (c.guarded) {
      EXPECT_FLOAT_EQ(p.x, 2.5f);
      EXPECT_FLOAT_EQ(p.y, 0.25f);
      EXPECT_FLOAT_EQ(p.z, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(p.z, c.z);
    }
  }
}

// During the countdown the vehicle drives in 0.1 per frame, whatever the frame time, and stops at the
// first x <= 2.
class CarDriveInTest : public CarTest, public ::testing::WithParamInterface<double> {};

// From 2.35 the steps give 2.25, 2.15 and 2.05, which is still above 2, so a fourth step goes to
// 1.95 and the drive-in ends there. The same list holds for both frame times because the step does
// not scale with time.
TEST_P(CarDriveInTest, CountdownDrivesInATenthPerFrameUntilXIsAtMost2) {
  Endlessgameplaymanger::count = true;
  SetCarPosition({2.35f, 0.0f, 0.0f});
  const float expected[] = {2.25f, 2.15f, 2.05f, 1.95f, 1.95f, 1.95f};
  for (float x : expected) {
    // Set before each frame so that the step is taken under the countdown whatever the previous
    // frame left in the flag.
    Endlessgameplaymanger::count = true;
    engine->Frame(GetParam());
    EXPECT_NEAR(carObject->transform().position().x, x, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CarDriveInTest, ::testing::Values(1.0 / 60.0, 0.25),
                         FrameTimeCaseName());

// Ahead is towards -x. At scroll speed 4 a frame moves 3 * 4 / 60 = 0.2, so six frames take x from
// 2.0 to 0.8.
TEST_F(CarSteeringTest, AfterTheRunTheVehicleDrivesOffAheadAtThreeTimesTheRunSpeed) {
  Endlessgameplaymanger::gameOver = true;
  ScrollTexture::scrollSpeed = 4.0f;
  Frames(6);
  EXPECT_NEAR(carObject->transform().position().x, 2.0f - 6 * 3.0f * 4.0f / 60.0f, 1e-4f);
}

// Negative z is the left side and positive z the right; a side pays when its SameDirection flag is
// false. The middle lane at z = 0 belongs to neither and pays nothing even when both sides are
// oncoming. Ten steps of 0.01 km make 0.1 km, worth 0.1 * 200 = 20 coins.
TEST_F(CarSteeringTest, OncomingLaneBonusPays200PerKmIntoExtraCoins) {
  struct Case {
    bool leftSame, rightSame;
    float z;
    bool pays;
  };
  const Case cases[] = {{false, true, -2.68f, true}, {false, true, 2.68f, false},
                        {true, false, 2.68f, true},  {true, false, -2.68f, false},
                        {false, false, 0.0f, false}, {true, true, -5.36f, false}};
  store->SetInt("touchControls", 1);
  for (const Case& c : cases) {
    spawner->leftSameDirection = c.leftSame;
    spawner->rightSameDirection = c.rightSame;
    SetCarZ(c.z);
    Frames(1);  // lastDistance catches up
    // Cleared after the catch-up frame, so that only the ten steps below are counted.
    manager->extraCoins = 0.0f;
    for (int i = 0; i < 10; ++i) {
      Endlessgameplaymanger::distance += 0.01f;
      Frames(1);
    }
    EXPECT_NEAR(manager->extraCoins, c.pays ? 20.0f : 0.0f, 1e-3f) << "z = " << c.z;
  }
}

// The limit is strict: 7.5 drops to 6, while exactly 7 stays. slowdown(false) sets the scroll
// speed to highSpeed whatever it was before, here from 7 down to 4.
TEST_F(CarSteeringTest, SlowdownCutsOnlyAboveSevenAndOtherwiseRestoresHighSpeed) {
  ScrollTexture::scrollSpeed = 7.5f;
  car->slowdown(true);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 6.0f);
  ScrollTexture::scrollSpeed = 7.0f;
  car->slowdown(true);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
  car->highSpeed = 4;
  car->slowdown(false);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 4.0f);
}

// The countdown, the ended run, the scroll speed, isControl and a held pointer are all set so that
// each would move the vehicle in a run; in the scene named "Garage" none may. The name is set
// before the component is added, so it is in place from the component's first moment.
TEST(CarGarageTest, InTheGarageTheRickshawIsADisplayModel) {
  support::FreshAppRun fresh;
  {
    Engine engine;
    InputSystem input;
    engine.AddSystem(&input);
    engine.scenes().active_name = "Garage";
    Endlessgameplaymanger::count = true;
    Endlessgameplaymanger::gameOver = true;
    ScrollTexture::scrollSpeed = 7.0f;
    GameObject* o = engine.CreateObject("Player");
    o->transform().setPosition({5.0f, 0.0f, 1.0f});
    CarControls* car = o->AddComponent<CarControls>();
    car->isControl = true;
    input.PointerDown(kRightX, 360.0f);
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(o->transform().position(), glm::vec3(5.0f, 0.0f, 1.0f));
    EXPECT_TRUE(car->candidates.empty());
  }
  // These flags are static and outlive the engine above, so they are put back to keep them from
  // reaching a later test.
  Endlessgameplaymanger::count = false;
  Endlessgameplaymanger::gameOver = false;
}

}  // namespace
}  // namespace rk::testing
