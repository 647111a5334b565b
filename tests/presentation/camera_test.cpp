/*
 * Steps a small scene frame by frame and compares camera positions, angles and fields of view with
 * values worked out by hand. The rig and boost tests point a static instance pointer at an object
 * held by the fixture, steer the behaviours through its fields and clear the pointer again in
 * TearDown. Most settling tests run a few hundred frames, because the behaviours close a share of
 * the remaining way per frame and only approach their goal. Single long frames check that this
 * share is cut to the whole way.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/fx/radial_blur.h"
#include "platform/physics/box_collider.h"
#include "presentation/boost_blur.h"
#include "presentation/cameeffect.h"
#include "presentation/cmerafollow.h"
#include "presentation/gun_camera.h"
#include "presentation/presentation_fixture.h"
#include "presentation/smooth_damp.h"

namespace rk::testing {
namespace {

// The rig, the player tagged "Player" and a free-standing run manager holding the chosen camera position.
class RigTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The static pointer refers to a member of this fixture, so it must not outlive the test.
    Endlessgameplaymanger::instance = &manager;
    manager.targetdis = 9.0f;
    manager.camtargetheight = 5.0f;
    player = Object("Player", {2.0f, 0.0f, 0.0f});
    player->tag = tags::kPlayer;
    GameObject* o = Object("CameraRig", {0.0f, 0.0f, 0.0f});
    rig = o->AddComponent<Cameeffect>();
  }
  void TearDown() override {
    // Cleared before the base class destroys the engine, so the pointer is already null while the
    // scene is taken down.
    Endlessgameplaymanger::instance = nullptr;
    PresentationTest::TearDown();
  }
  void PlayerAt(float z) { player->transform().setPosition({2.0f, 0.0f, z}); }

  Endlessgameplaymanger manager;
  GameObject* player = nullptr;
  Cameeffect* rig = nullptr;
};

// The cases sit in pairs around each bound: 2.7499 is followed and 2.75 is not, -2.8099 is
// followed and -2.8101 is not.
TEST_F(RigTest, FollowsSidewaysOnlyStrictlyInsideTheMiddleLanes) {
  struct Case {
    float z;
    bool follows;
  };
  // The lower bound is compared in double precision: the float nearest -2.81 lies just above it.
  const Case cases[] = {{0.0f, true},   {2.68f, true},  {-2.68f, true},    {2.7499f, true}, {2.75f, false},
                        {5.36f, false}, {-2.81f, true}, {-2.8101f, false}, {-5.36f, false}, {-2.8099f, true}};
  rig->swayspeed = 3.0f;
  for (const Case& c : cases) {
    PlayerAt(0.0f);
    Frames(300);
    // An assertion, because a case that does not follow is recognised by the rig staying at 0,
    // which means nothing unless it started there.
    ASSERT_NEAR(rig->transform().position().z, 0.0f, 1e-3f);
    PlayerAt(c.z);
    Frames(300);
    EXPECT_EQ(Cameeffect::isfollwcam, c.follows) << "z = " << c.z;
    EXPECT_NEAR(rig->transform().position().z, c.follows ? c.z : 0.0f, 1e-3f) << "z = " << c.z;
  }
  // Back in a middle lane it follows again.
  PlayerAt(5.36f);
  // The last case left the flag true, so the player first spends a second in an outer lane;
  // otherwise the check below could pass without any return.
  Frames(60);
  PlayerAt(2.68f);
  Frames(300);
  EXPECT_TRUE(Cameeffect::isfollwcam);
  EXPECT_NEAR(rig->transform().position().z, 2.68f, 1e-3f);
}

TEST_F(RigTest, EasesToTheStoredDistanceAndHeightAtSwaySpeedPerSecond) {
  rig->swayspeed = 1.0f;
  Frames(1);
  // One frame closes swayspeed x frame time of the remaining way.
  EXPECT_NEAR(rig->transform().position().x, 9.0f * kFrame, 1e-4f);
  // From the origin with a sway speed of 1, one frame covers 1/60 of the way: x reaches 0.15 and y
  // about 0.083.
  EXPECT_NEAR(rig->transform().position().y, 5.0f * kFrame, 1e-4f);
  // A frame longer than 1 / swayspeed lands on the goal and never passes it.
  rig->swayspeed = 3.0f;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(rig->transform().position().x, 9.0f);
  EXPECT_FLOAT_EQ(rig->transform().position().y, 5.0f);
  // The other camera position ("Campos" 1).
  manager.targetdis = 7.8f;
  manager.camtargetheight = 4.0f;
  // At a sway speed of 3 each frame closes 5 % of the gap, so 600 frames leave nothing measurable
  // of the change from 9 to 7.8.
  Frames(600);
  EXPECT_NEAR(rig->transform().position().x, 7.8f, 1e-3f);
  EXPECT_NEAR(rig->transform().position().y, 4.0f, 1e-3f);
}

TEST_F(RigTest, NothingMovesWithoutATarget) {
  // Covers both ways of having no target: the object destroyed while the rig refers to it, and the
  // field set to null. The position is taken after both, so the comparison can be exact.
  engine->Destroy(player);
  Frames(1);
  rig->target = nullptr;
  const glm::vec3 before = rig->transform().position();
  Frames(60);
  EXPECT_EQ(rig->transform().position(), before);
}

// The names are looked up as strings, so renaming a field in the class breaks this at run time and
// not at compile time.
TEST_F(RigTest, IsReachableByItsRegisteredNames) {
  const TypeInfo* t = Registry::Find("Cameeffect");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"target", "swayspeed", "isfollwcam"}) EXPECT_NE(t->FindField(f), nullptr) << f;
  EXPECT_TRUE(t->FindField("isfollwcam")->is_static);
}

// The run camera with its blur, and a free-standing rickshaw whose boost and jet flags the test sets.
class BoostBlurTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    CarControls::instance = &car;
    GameObject* o = Object("Main Camera");
    camera = o->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    blur = o->AddComponent<RadialBlur>();
    // Differs on purpose from the 0.03 the tests expect, which shows that the effect writes the
    // intensity itself.
    blur->intensity = 0.5f;
    effect = o->AddComponent<BoostBlur>();
    effect->cam = camera;
    effect->Blurshader = blur;
  }
  void TearDown() override {
    CarControls::instance = nullptr;
    PresentationTest::TearDown();
  }
  CarControls car;
  Camera* camera = nullptr;
  RadialBlur* blur = nullptr;
  BoostBlur* effect = nullptr;
};

TEST_F(BoostBlurTest, WidensAndBlursDuringBoostsAndTheJetRideThenReturns) {
  EXPECT_EQ(BoostBlur::Instance, effect);
  struct Phase {
    bool boost, jet;
    float fov;
    bool blurred;
  };
  const Phase phases[] = {{false, false, 60.0f, false}, {true, false, 70.0f, true},
                          {false, false, 60.0f, false}, {false, true, 70.0f, true},
                          {true, true, 70.0f, true},    {false, false, 60.0f, false}};
  // The phases run on from one another, so each also tests the change from the one before. Boost
  // and jet together still give 70, not 80: the two do not add up.
  for (const Phase& p : phases) {
    car.isboost = p.boost;
    car.jetbool = p.jet;
    // With 5 % of the gap closed per frame, 240 frames leave less than 0.0001 of the 10 degrees,
    // well inside the tolerance.
    Frames(240);
    EXPECT_NEAR(camera->fieldOfView, p.fov, 1e-2f) << p.boost << p.jet;
    EXPECT_EQ(blur->enabled(), p.blurred) << p.boost << p.jet;
    EXPECT_FLOAT_EQ(blur->intensity, 0.03f);
  }
}

TEST_F(BoostBlurTest, TheViewChangesAtARateIndependentOfTheBoostAndClampedOnLongFrames) {
  car.isboost = true;
  Frames(1);
  // 3 x frame time of the remaining 10 degrees.
  EXPECT_NEAR(camera->fieldOfView, 60.0f + 10.0f * 3.0f * kFrame, 1e-4f);
  // A half-second frame would be a factor of 1.5: clamped, it lands on 70 and does not overshoot.
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
  car.isboost = false;
  // Without a boost the view heads for this field, so the drop from 70 ends at 55 and not at the
  // earlier 60.
  effect->targetFieldOfView = 55.0f;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 55.0f);
}

TEST_F(BoostBlurTest, WithoutABlurTheFieldOfViewStillChanges) {
  // Takes away both the reference and the component, so the effect has to manage with no blur at
  // all.
  effect->Blurshader = nullptr;
  engine->Destroy(blur);
  car.isboost = true;
  Frames(240);
  EXPECT_NEAR(camera->fieldOfView, 70.0f, 1e-2f);
  effect->Blureffect(true);  // nothing to switch: no crash
}

TEST(SmoothDampTest, ReachesItsGoalWithoutOvershootAndStandsStillWithoutTime) {
  float v = 0.0f;
  float x = 0.0f;
  float highest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // The velocity is passed by reference and carried from call to call, so each smoothed value
    // needs a variable of its own that lasts between frames.
    x = SmoothDamp(x, 10.0f, v, 0.3f, kFrame);
    // The final value alone would hide an overshoot that had swung back, hence the running
    // maximum.
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_LE(highest, 10.0f);
  float still = 2.0f;
  EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 3.0f, still, 0.3f, 0.0f), 3.0f);
  EXPECT_FLOAT_EQ(still, 2.0f) << "a paused frame keeps the velocity";
  float w = 0.0f;
  // A smoothing time of zero must not turn into a division by zero; the result has to stay finite.
  EXPECT_TRUE(std::isfinite(SmoothDamp(1.0f, 1.0f, w, 0.0f, kFrame)));
  // Angles go the short way round.
  EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
  // The plain difference is 340 degrees; wrapped to the shorter turn it is -20.
  EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
  float a = 350.0f, va = 0.0f;
  for (int i = 0; i < 300; ++i) a = SmoothDampAngle(a, 10.0f, va, 0.3f, kFrame);
  // Going the short way from 350 to 10 passes 360 and may end near 370, so the angle is wrapped
  // before it is compared.
  EXPECT_NEAR(std::fmod(a + 360.0f, 360.0f), 10.0f, 1e-2f);
}

class ChaseCameraTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    target = Object("target", {0.0f, 0.0f, 10.0f});
    target->transform().setEulerAngles({5.0f, 30.0f, 0.0f});
    GameObject* o = Object("chase camera", {3.0f, 4.0f, 0.0f});
    chase = o->AddComponent<Cmerafollow>();
    chase->target = target;
  }
  GameObject* target = nullptr;
  Cmerafollow* chase = nullptr;
};

TEST_F(ChaseCameraTest, TurnsToTheTargetPlusAngleAndKeepsXAndY) {
  Frames(300);
  const glm::vec3 e = chase->transform().eulerAngles();
  // The target's pitch of 5 plus an Angle of 20, which the test leaves at its default.
  EXPECT_NEAR(e.x, 25.0f, 0.05f);
  EXPECT_NEAR(e.y, 30.0f, 0.05f);
  EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1e-3f);
  const glm::vec3 p = chase->transform().position();
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);
  // The distance is taken along world z alone: although the camera is yawed by 30 degrees, x stays
  // where the object was placed.
  EXPECT_FLOAT_EQ(p.z, 10.0f - 5.0f) << "nothing in the way: the full distance";
}

TEST_F(ChaseCameraTest, AWallInTheLineOfSightShortensTheDistance) {
  // Settle the angles first, then put a wall behind the target along the camera's backward ray.
  Frames(300);
  const glm::vec3 back = -chase->transform().forward();
  // The sight line starts one unit above the target's position, so the wall is placed from that
  // point.
  const glm::vec3 from = target->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  GameObject* wall = Object("wall", from + back * 3.0f);
  wall->layer = 9;
  // Turned like the camera, the wall's thin side faces the ray squarely. With its centre at 3 and
  // a thickness of 0.2, the near face is met at 3 - 0.1 = 2.9.
  wall->transform().setRotation(chase->transform().rotation());
  wall->AddComponent<BoxCollider>()->size = {20.0f, 20.0f, 0.2f};
  Frames(2);
  EXPECT_FLOAT_EQ(chase->transform().position().z, 10.0f - 5.0f) << "not on the mask: ignored";
  chase->lineOfSightMask = 1 << 9;
  Frames(2);
  EXPECT_NEAR(chase->transform().position().z, 10.0f - 2.9f, 0.02f) << "the hit distance to the wall's face";
}

TEST_F(PresentationTest, TheGunCameraClosesNinePercentOfTheWayPerFrameToItsMount) {
  GameObject* near = Object("zoomed", {10.0f, 0.0f, 0.0f});
  GameObject* far = Object("unzoomed", {0.0f, 0.0f, -10.0f});
  GunCamera* gun = Object("gun camera")->AddComponent<GunCamera>();
  gun->zoomedPos = near;
  gun->unZoomedPos = far;
  Frames(1);
  EXPECT_NEAR(gun->transform().position().z, -0.9f, 1e-5f);
  // Per frame, whatever the frame time.
  Frames(1, 0.2f);
  // After the first frame 9.1 of the 10 units remain, and 9 % of that is 0.819, so z becomes
  // -1.719 even though this frame lasts 0.2 s.
  EXPECT_NEAR(gun->transform().position().z, -0.9f - 0.09f * 9.1f, 1e-4f);
  ASSERT_TRUE(Registry::Call(*gun, "ZoomCam").ok);
  EXPECT_TRUE(gun->zoom);
  // Each frame leaves 91 % of the gap, so after 200 frames it is far below the tolerance.
  Frames(200);
  EXPECT_NEAR(gun->transform().position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(gun->transform().position().z, 0.0f, 1e-3f);
  ASSERT_TRUE(Registry::Call(*gun, "UnZoomCam").ok);
  EXPECT_FALSE(gun->zoom);
  Frames(200);
  EXPECT_NEAR(gun->transform().position().z, -10.0f, 1e-3f);
}

TEST_F(PresentationTest, FollowLeavesItsParentForTheOriginThenCopiesItsTarget) {
  GameObject* parent = Object("parent", {5.0f, 5.0f, 5.0f});
  GameObject* follower = Object("follower", {6.0f, 6.0f, 6.0f}, &parent->transform());
  Follow* f = follower->AddComponent<Follow>();
  Frames(1);
  EXPECT_EQ(follower->transform().parent(), nullptr);
  // The follower was placed at 6, 6, 6, so the origin shows that it was moved there and not merely
  // detached.
  EXPECT_EQ(follower->transform().position(), glm::vec3(0.0f)) << "no target yet";
  GameObject* target = Object("target", {1.0f, 2.0f, 3.0f});
  f->target = target;
  Frames(1);
  // Exact equality holds because the position is copied, with no easing.
  EXPECT_EQ(follower->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  target->transform().setPosition({-4.0f, 0.0f, 9.0f});
  Frames(1);
  EXPECT_EQ(follower->transform().position(), glm::vec3(-4.0f, 0.0f, 9.0f));
}

}  // namespace
}  // namespace rk::testing
