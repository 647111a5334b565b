/*
 * Runs the small visual behaviours (scrolling textures, spinning parts, wheels, followers, timed
 * removal and touch logging) for a known number of frames and compares the result with rate times
 * time. No run is in progress, so the tests write the run speed straight into the static
 * ScrollTexture::scrollSpeed, and the wheel tests likewise set the countdown flag and the stored
 * control choice. Angles are wrapped before they are compared, since the same rotation can be read
 * back as different numbers. The last test looks the behaviours up by name in the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "endless/endless_manager.h"
#include "platform/anim/tween.h"
#include "platform/anim/tweens.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/progress_store.h"
#include "presentation/followers.h"
#include "presentation/presentation_fixture.h"
#include "presentation/scene_fx.h"
#include "presentation/spinners.h"
#include "presentation/texture_scrollers.h"
#include "presentation/wheels.h"
#include "world/move_object.h"
#include "world/scroll_texture.h"

namespace rk::testing {
namespace {

// Brings an angle into the range from 0 up to 360. The inner fmod keeps the sign, so -75 becomes
// 285 only through the added turn, and the outer fmod takes that turn off again for positive
// input: 400 gives 40.
float Wrap(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

TEST_F(PresentationTest, TextureScrollersMoveTheOffsetWithTimeOrTheRunSpeed) {
  GameObject* road = Object("road");
  MeshRenderer* first = road->AddComponent<MeshRenderer>();
  // Two renderers on one object play the part of materials 0 and 1, in the order they were added.
  MeshRenderer* second = road->AddComponent<MeshRenderer>();
  MoveTexture* sky = Object("sky")->AddComponent<MoveTexture>();
  MeshRenderer* sky_renderer = sky->gameObject().AddComponent<MeshRenderer>();
  Offsetmove* lines = road->AddComponent<Offsetmove>();
  lines->materialno = 1;
  ScrollTexture::scrollSpeed = 4.0f;
  Frames(60);
  // Its own renderer, taken before the first frame: (time x 0.75, 0).
  EXPECT_NEAR(sky_renderer->textureOffset.x, Time::time * 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(sky_renderer->textureOffset.y, 0.0f);
  // Material 1 along v at the run speed; material 0 untouched.
  EXPECT_NEAR(lines->offset, Time::time * 4.0f, 1e-4f);
  EXPECT_EQ(second->textureOffset, glm::vec2(0.0f, lines->offset));
  EXPECT_EQ(first->textureOffset, glm::vec2(0.0f));
  lines->defaultspeed = true;
  lines->defaultspeedval = 0.5f;
  Frames(1);
  EXPECT_NEAR(lines->offset, Time::time * 0.5f, 1e-5f);
  lines->materialno = 7;  // no such material: nothing changes, nothing breaks
  // Only the renderer's offset is compared, as the last valid material must keep what it had.
  const glm::vec2 kept = second->textureOffset;
  Frames(1);
  EXPECT_EQ(second->textureOffset, kept);
}

TEST_F(PresentationTest, RotateObjectSpinsAboutItsOwnAxesAndBouncesHalfASecondAfterShowing) {
  GameObject* spark = Object("spark");
  spark->SetActive(false);
  GameObject* coin = Object("coin");
  // Kept hidden while it is put together, so that the half second starts when the finished coin is
  // shown.
  coin->SetActive(false);
  Tween* hop = coin->AddComponent<Tween>();
  hop->kind = TweenKind::LocalMove;
  hop->endValue = {0.0f, 1.0f, 0.0f};
  hop->autoplay = false;
  RotateObject* spin = coin->AddComponent<RotateObject>();
  spin->rotatevalue = {0.0f, 9.0f, 0.0f};
  spin->particle = spark;
  coin->SetActive(true);
  // 29 frames are 0.483 s and the two more below make 0.517 s, one on either side of the bounce.
  Frames(29);
  EXPECT_FALSE(spark->activeSelf());
  EXPECT_EQ(Tweens::CountPlaying("", coin), 0);
  Frames(2);
  EXPECT_TRUE(spark->activeSelf()) << "bounce after 0.5 s";
  EXPECT_EQ(Tweens::CountPlaying("", coin), 1) << "its own tween plays";
  // 9 x speed 10 = 90 degrees per second about its own y.
  const float before = coin->transform().localEulerAngles().y;
  // Half a second at 90 degrees per second gives the 45 expected below; the difference is wrapped
  // in case the angle passes 360 on the way.
  Frames(30);
  EXPECT_NEAR(Wrap(coin->transform().localEulerAngles().y - before), 45.0f, 0.05f);
}

TEST_F(PresentationTest, RotationCopiesTheSteeringOrSpins) {
  GameObject* steer = Object("steering");
  steer->transform().setLocalEulerAngles({10.0f, 25.0f, 0.0f});
  // Has no turn of its own under the steering, so its world rotation is the steering's 10, 25, 0.
  // The tyre case copies all of it, the mud guard case only the yaw.
  GameObject* tyre = Object("tyre", glm::vec3(0.0f), &steer->transform());
  struct Case {
    bool isTyre, isMudGuard, isAutoRotate;
    glm::vec3 expected;  // after one frame of 1/60 s
  };
  const Case cases[] = {{true, false, false, {10.0f, 25.0f, 0.0f}},
                        {false, true, false, {0.0f, 25.0f, 0.0f}},
                        {false, false, true, {Wrap(-4500.0f / 60.0f), 0.0f, 0.0f}}};
  for (const Case& c : cases) {
    rotation* r = Object("wheel part")->AddComponent<rotation>();
    r->tyre = tyre;
    r->isTyre = c.isTyre;
    r->isMudGuard = c.isMudGuard;
    r->isAutoRotate = c.isAutoRotate;
    // The spinning case turns by -4500 / 60 = -75 degrees in this one frame, which wraps to 285.
    Frames(1);
    const glm::vec3 e = c.isTyre ? r->transform().localEulerAngles() : r->transform().eulerAngles();
    // The small nudge keeps angles around zero from landing on opposite sides of the wrap: -0.0001
    // would otherwise read as 359.9999 against an expected 0.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Wrap(e[i] + 1e-3f), Wrap(c.expected[i] + 1e-3f), 0.05f) << i;
  }
}

TEST_F(PresentationTest, ATrafficWheelRollsWithTheRunSpeedAndItsVehiclesSpeedFactor) {
  GameObject* car = Object("saloon(Clone)");
  MoveObject* mover = car->AddComponent<MoveObject>();
  mover->randomSpeed = 2.5f;
  // A child of the car, because the wheel takes its speed factor from the MoveObject of the
  // vehicle it belongs to.
  GameObject* wheel = Object("wheel", glm::vec3(0.0f), &car->transform());
  SimpleCarWheel* w = wheel->AddComponent<SimpleCarWheel>();
  w->rotationSpeed = 6.0f;
  SimpleCarWheel* loose = Object("loose wheel")->AddComponent<SimpleCarWheel>();
  loose->rotationSpeed = 6.0f;
  // Lets the start steps pass first, so that the values set next are the ones in force during the
  // measured frame.
  Frames(1);
  ScrollTexture::scrollSpeed = 2.0f;
  mover->randomSpeed = 2.5f;  // its start step draws a new one
  const float before = wheel->transform().localEulerAngles().z;
  Frames(1);
  // 2 x 6 x 2.5 x 1/60 = 0.5 degrees per frame.
  EXPECT_NEAR(Wrap(wheel->transform().localEulerAngles().z - before), 0.5f, 1e-3f);
  EXPECT_NEAR(Wrap(loose->transform().localEulerAngles().z + 1e-3f), 1e-3f, 1e-4f)
      << "no MoveObject, no spin";
}

class WheelTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The flag is static and may still be set from an earlier test, where it would hold the wheel
    // straight.
    Endlessgameplaymanger::count = false;
    car = Object("Player", {2.0f, 0.0f, 0.0f});
    GameObject* o = Object("front wheel", {1.0f, 0.0f, 0.0f}, &car->transform());
    wheel = o->AddComponent<Wheel>();
    wheel->frontWheel = true;
    wheel->rotationSpeed = 60.0f;
    wheel->steerRotationSpeed = 120.0f;
    wheel->maxSteerRotation = 30;
  }
  // Moves the car and not the wheel, one step before each frame, because the wheel steers by how
  // far its world position shifted in z since the frame before. Moving the whole way at once would
  // count as a single frame of steering.
  void Slide(float dz_per_frame, int frames) {
    for (int i = 0; i < frames; ++i) {
      glm::vec3 p = car->transform().position();
      p.z += dz_per_frame;
      car->transform().setPosition(p);
      Frames(1);
    }
  }
  float Yaw() const { return Wrap(wheel->transform().localEulerAngles().y); }
  GameObject* car = nullptr;
  Wheel* wheel = nullptr;
};

TEST_F(WheelTest, AFrontWheelSteersTowardsTheSideItMovesToWithinItsLimit) {
  ScrollTexture::scrollSpeed = 3.0f;
  Frames(1);
  // The wheel's rest yaw is 180, so the yaw read back is 180 plus yRotation.
  EXPECT_NEAR(Yaw(), 180.0f, 0.05f) << "straight ahead at rest";
  EXPECT_FLOAT_EQ(wheel->scrollSpeed, 3.0f);
  Slide(0.1f, 6);  // 6 frames of 120 degrees per second
  // 120 degrees per second are 2 per frame, so six frames give 12.
  EXPECT_NEAR(wheel->yRotation, 12.0f, 1e-3f);
  EXPECT_NEAR(Yaw(), 192.0f, 0.05f);
  // Unclamped, 60 more frames would bring it to 132 degrees.
  Slide(0.1f, 60);
  EXPECT_FLOAT_EQ(wheel->yRotation, 30.0f) << "clamped to maxSteerRotation";
  // The swing from 30 to -30 takes 30 frames at 2 degrees each; the remaining frames press against
  // the lower limit.
  Slide(-0.1f, 90);
  EXPECT_FLOAT_EQ(wheel->yRotation, -30.0f);
  Slide(0.01f, 1);  // less than 0.05 a frame: straightens at once
  EXPECT_FLOAT_EQ(wheel->yRotation, 0.0f);
  EXPECT_NEAR(Yaw(), 180.0f, 0.05f);
  Endlessgameplaymanger::count = true;
  // The same slide that steered the wheel before, so only the countdown flag can be what keeps it
  // straight.
  Slide(0.1f, 5);
  EXPECT_NEAR(Yaw(), 180.0f, 0.05f) << "ahead during the countdown";
}

TEST_F(WheelTest, TiltSteeringAndTheGarageLeaveTheWheelAlone) {
  // Written before the first frame, so the wheel finds the choice in place whenever it reads the
  // store.
  fresh.store().SetInt("touchControls", 1);
  ScrollTexture::scrollSpeed = 3.0f;
  Frames(1);
  const float yaw = wheel->transform().localEulerAngles().y;
  Slide(0.1f, 10);
  // With steering on, these ten frames would have turned it by 20 degrees.
  EXPECT_FLOAT_EQ(wheel->yRotation, 0.0f);
  EXPECT_NEAR(wheel->transform().localEulerAngles().y, yaw, 0.05f) << "no steering with tilt";
  EXPECT_FLOAT_EQ(wheel->scrollSpeed, 3.0f) << "it still rolls";
}

TEST_F(PresentationTest, FollowersTakeTheirTargetsPosition) {
  GameObject* target = Object("target", {3.0f, 1.0f, -2.0f});
  ClampPositions* clamp = Object("clamped")->AddComponent<ClampPositions>();
  clamp->targetTransform = target;
  Frames(1);
  EXPECT_EQ(clamp->transform().position(), glm::vec3(3.0f, 1.0f, -2.0f));

  GameObject* eye = Object("camera", {0.0f, 0.0f, -10.0f});
  Camera* cam = eye->AddComponent<Camera>();
  GameObject* marker = Object("marker");
  ScreenMovePoint* point = Object("tracker")->AddComponent<ScreenMovePoint>();
  point->worldObject = target;
  point->camera = cam;
  point->screenObject = marker;
  point->followSpeed = 6.0f;
  Frames(1);
  // The expected point comes from the same camera the tracker uses, so the test does not depend on
  // the screen size.
  const glm::vec3 s = cam->WorldToScreenPoint(target->transform().position());
  EXPECT_FLOAT_EQ(point->worldToScreenPoint.x, s.x);
  EXPECT_FLOAT_EQ(point->worldToScreenPoint.y, s.y);
  // One tenth of the way in a 1/60 s frame at 6 per second; a long frame goes all the way, no further.
  EXPECT_NEAR(marker->transform().position().x, s.x * 0.1f, 1e-3f);
  Frames(1, 0.5f);
  EXPECT_NEAR(marker->transform().position().x, s.x, 1e-3f);
  EXPECT_NEAR(marker->transform().position().y, s.y, 1e-3f);
  // Only x and y are followed; the marker keeps its own z.
  EXPECT_FLOAT_EQ(marker->transform().position().z, 0.0f);
}

TEST_F(PresentationTest, DeleteParticlesDestroysItsObjectAfterItsLifetime) {
  GameObject* puff = Object("puff");
  puff->AddComponent<deleteParticles>()->lifetime = 0.5f;
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<GameObject> ref = puff;
  // 25 frames are 0.417 s, short of the 0.5 s lifetime; ten more make 0.583 s.
  Frames(25);
  EXPECT_TRUE(ref);
  Frames(10);
  EXPECT_FALSE(ref);
}

TEST_F(PresentationTest, CollisionTestLogsWhatItTouches) {
  // Emptied first, so that a match can only come from this test's own contact.
  log::clear_recent();
  GameObject* probe = Object("probe");
  probe->AddComponent<BoxCollider>()->isTrigger = true;
  probe->AddComponent<collisiontest>();
  // Placed 0.2 from the probe so that the boxes overlap from the start; the odd name makes the log
  // line unmistakable.
  GameObject* other = Object("lamp post 7", {0.2f, 0.0f, 0.0f});
  other->AddComponent<BoxCollider>();
  Frames(3);
  EXPECT_TRUE(log::contains("lamp post 7"));
}

TEST_F(PresentationTest, TheBehavioursAreReachableByTheirRegisteredNames) {
  struct Entry {
    const char* type;
    std::vector<const char*> fields, ops;
  };
  const Entry entries[] = {
      {"MoveTexture", {"scrollSpeed", "rend"}, {}},
      {"Offsetmove", {"rend", "materialno", "defaultspeed", "defaultspeedval", "offset"}, {}},
      {"RotateObject", {"rotatevalue", "speed", "particle"}, {"bounce"}},
      {"rotation", {"tyre", "isTyre", "isMudGuard", "isAutoRotate"}, {}},
      {"SimpleCarWheel", {"rotationSpeed"}, {}},
      {"Wheel",
       {"frontWheel", "rotationSpeed", "steerRotationSpeed", "maxSteerRotation",
        "minMoveDistanceToRotateWheel", "currentPos", "lastPos", "yRotation", "scrollSpeed"},
       {}},
      {"ClampPositions", {"targetTransform"}, {}},
      {"ScreenMovePoint", {"worldObject", "camera", "screenObject", "worldToScreenPoint", "followSpeed"}, {}},
      {"Fire", {"Tank", "firedelay", "firerate", "bulletpos", "Tankbody", "cam"}, {"Shoot", "_Fire"}},
      {"ParentSetter", {}, {}},
      {"deleteParticles", {"lifetime"}, {}},
      {"collisiontest", {}, {}},
      {"Gizmoz", {"color", "radius"}, {}},
      {"ResolutionScaler",
       {"instance", "resolutionScale", "defaultResolutionWidth", "defaultResolutionHeight"},
       {"SetResolutionCustom"}},
      {"LogsManager", {"enableLogs"}, {}},
      {"Cameeffect", {"target", "swayspeed", "isfollwcam"}, {}},
      {"BoostBlur", {"Instance", "cam", "targetFieldOfView", "Blurshader"}, {"Blureffect"}},
      {"Cmerafollow",
       {"target", "Angle", "height", "smooth", "xVelocity", "yVelocity", "lineOfSightMask", "distance"},
       {}},
      {"GunCamera", {"zoom", "unZoomedPos", "zoomedPos"}, {"ZoomCam", "UnZoomCam"}},
      {"Follow", {"target"}, {}},
  };
  for (const Entry& e : entries) {
    const TypeInfo* t = Registry::Find(e.type);
    // A missing type ends the test here, because the pointer is used below; missing fields and
    // operations are only noted, so one run lists them all for the types it reaches.
    ASSERT_NE(t, nullptr) << e.type;
    for (const char* f : e.fields) EXPECT_NE(t->FindField(f), nullptr) << e.type << "." << f;
    for (const char* o : e.ops) EXPECT_NE(t->FindOperation(o), nullptr) << e.type << "." << o;
  }
}

}  // namespace
}  // namespace rk::testing
