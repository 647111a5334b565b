/*
 * Tests the tank's gun and a few components that do their work once, when created or shown. Shoot
 * starts a timer; each shot takes an inactive bullet from the TankFire pool, puts it at the muzzle
 * and plays the "fire" tweens on the tank body and the camera, so the fixture builds pool, camera
 * and tweens before the gun. The resolution and log tests check process-wide settings, which
 * outlast the objects that changed them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "endless/tank_fire.h"
#include "platform/anim/tween.h"
#include "platform/anim/tweens.h"
#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/render/camera.h"
#include "presentation/presentation_fixture.h"
#include "presentation/scene_fx.h"
#include "presentation/startup.h"
#include "presentation/tank_gun.h"
#include "world/rood_pooling.h"

namespace rk::testing {
namespace {

// The id is what the tests count by, and with autoplay off a playing tween can only have been
// started by the gun.
Tween* FireTween(GameObject* o) {
  Tween* t = o->AddComponent<Tween>();
  t->id = "fire";
  t->kind = TweenKind::PunchPosition;
  t->endValue = {0.0f, 0.0f, -0.2f};
  t->duration = 0.2f;
  t->autoplay = false;
  return t;
}

class TankGunTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    {
      // Two bullets that stay out once fired (no flight of their own), so the test can count shots.
      Engine::BuildScope scope(*engine);
      TankFire* pool = Object("TankFire")->AddComponent<TankFire>();
      // Set before the build scope closes, together with the bullet template, so the pool has both
      // when it is built.
      pool->Bulletsamount = 2;
      pool->bullet = ObjectTemplate{"bullet", [](GameObject&) {}};
    }
    GameObject* eye = Object("Main Camera");
    // The tag has to be in place before the gun is added, because the gun looks up the main camera
    // when it is enabled.
    eye->tag = tags::kMainCamera;
    eye->AddComponent<Camera>();
    camera = eye;
    FireTween(eye);
    tank = Object("tank");
    body = Object("tank body", glm::vec3(0.0f), &tank->transform());
    FireTween(body);
    muzzle = Object("muzzle", {-2.0f, 1.0f, 0.5f}, &tank->transform());
    // Turned by 90 degrees so that a bullet which took only the muzzle's position would be
    // noticed.
    muzzle->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    gun = tank->AddComponent<Fire>();
    gun->Tank = tank;
    gun->Tankbody = body;
    gun->bulletpos = muzzle;
    Frames(1);
  }
  // Since no bullet returns by itself, the number of active ones equals the shots fired since the
  // last reset, up to the pool's two.
  int Flying() const {
    int n = 0;
    for (const Ref<GameObject>& b : TankFire::Instance->Bulllets) n += b->activeSelf() ? 1 : 0;
    return n;
  }
  GameObject *camera = nullptr, *tank = nullptr, *body = nullptr, *muzzle = nullptr;
  Fire* gun = nullptr;
};

TEST_F(TankGunTest, ShootsAfterTheDelayThenAtItsRateFromTheMuzzleAndPlaysTheFireTweens) {
  EXPECT_EQ(gun->cam.get(), camera) << "the main camera's object, taken when enabled";
  ASSERT_TRUE(Registry::Call(*gun, "Shoot").ok);
  Frames(14);  // 0.233 s
  EXPECT_EQ(Flying(), 0);
  Frames(2);  // past 0.25 s
  ASSERT_EQ(Flying(), 1);
  GameObject* first = TankFire::Instance->Bulllets[0].get();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_NEAR(glm::distance(first->transform().position(), muzzle->transform().position()), 0.0f, 1e-5f);
  EXPECT_NEAR(first->transform().eulerAngles().y, 90.0f, 0.05f);
  EXPECT_EQ(Tweens::CountPlaying("fire", body), 1);
  EXPECT_EQ(Tweens::CountPlaying("fire", camera), 1);
  // 46 frames are 0.767 s, just past the second shot at 0.25 + 0.5 = 0.75 s.
  Frames(30);  // the second shot at 0.75 s
  EXPECT_EQ(Flying(), 2);
  // 76 frames are 1.267 s, past the third shot's time of 1.25 s, while both bullets are still out.
  Frames(30);  // no bullet free: nothing fired, nothing breaks
  EXPECT_EQ(Flying(), 2);
  // A second Shoot restarts the timing rather than doubling the rate.
  for (const Ref<GameObject>& b : TankFire::Instance->Bulllets) b->SetActive(false);
  gun->Shoot();
  gun->Shoot();
  // 16 frames are 0.267 s, enough for one shot; two timers running side by side would have used
  // both bullets.
  Frames(16);
  EXPECT_EQ(Flying(), 1);
}

TEST_F(TankGunTest, FiresNothingWhileTheTankShapeIsHidden) {
  // The gun sits on the tank object itself, so the shape it checks is switched to the body: hiding
  // that leaves the gun running.
  gun->Tank = body;
  body->SetActive(false);
  gun->Shoot();
  Frames(120);
  EXPECT_EQ(Flying(), 0);
  body->SetActive(true);
  // The timer kept going while hidden. The shots due at 0.25, 0.75, 1.25 and 1.75 s were skipped,
  // and the window from 2.0 to 2.52 s holds just the one at 2.25 s.
  Frames(31);
  EXPECT_EQ(Flying(), 1);
}

TEST_F(PresentationTest, ParentSetterGoesUnderTheLastRoadPieceWhenThereIsOne) {
  GameObject* prop = Object("bench", {1.0f, 0.0f, 7.0f});
  // Hidden before the component is added, so that each later SetActive(true) is one attempt to
  // find a parent.
  prop->SetActive(false);
  prop->AddComponent<ParentSetter>();
  prop->SetActive(true);
  EXPECT_EQ(prop->transform().parent(), nullptr) << "no road streamer yet";
  prop->SetActive(false);
  RoodPooling* road = Object("RoodPooling")->AddComponent<RoodPooling>();  // no template: no piece yet
  prop->SetActive(true);
  EXPECT_EQ(prop->transform().parent(), nullptr) << "no piece yet";
  prop->SetActive(false);
  GameObject* piece = Object("road piece(Clone)", {-60.0f, 0.0f, 0.0f});
  road->env = piece;
  prop->SetActive(true);
  EXPECT_EQ(prop->transform().parent(), &piece->transform());
  // Under a piece at x = -60 the local x has to become 61 for the world x to stay 1.
  EXPECT_EQ(prop->transform().position(), glm::vec3(1.0f, 0.0f, 7.0f)) << "its world pose kept";
}

TEST_F(PresentationTest, TheFirstResolutionScalerLowersTheResolutionOnceAndEveryScalerPersists) {
  Screen::SetResolution(1920, 1080, false);
  Application::targetFrameRate = -1;
  GameObject* a = Object("ResolutionScaler");
  ResolutionScaler* first = a->AddComponent<ResolutionScaler>();
  EXPECT_EQ(ResolutionScaler::instance, first);
  EXPECT_FLOAT_EQ(first->defaultResolutionWidth, 1920.0f);
  EXPECT_FLOAT_EQ(first->defaultResolutionHeight, 1080.0f);
  // 1920 x 0.75 = 1440 and 1080 x 0.75 = 810, applied as soon as the component is added, with no
  // frame in between.
  EXPECT_EQ(Screen::currentResolution.width, 1440);
  EXPECT_EQ(Screen::currentResolution.height, 810);
  EXPECT_TRUE(Screen::fullScreen);
  EXPECT_EQ(Application::targetFrameRate, 60);
  // A second one (the boot scene loaded again) records nothing and changes nothing, but persists too.
  GameObject* b = Object("ResolutionScaler");
  ResolutionScaler* second = b->AddComponent<ResolutionScaler>();
  EXPECT_EQ(ResolutionScaler::instance, first);
  EXPECT_FLOAT_EQ(second->defaultResolutionWidth, 0.0f);
  EXPECT_EQ(Screen::currentResolution.width, 1440);
  // Truncated to whole pixels: 1366 x 0.75 = 1024.5.
  Screen::SetResolution(1366, 768, false);
  // With the instance cleared, the next scaler counts as the first again and scales the new
  // resolution.
  ResolutionScaler::instance = nullptr;
  Object("ResolutionScaler")->AddComponent<ResolutionScaler>();
  EXPECT_EQ(Screen::currentResolution.width, 1024);
  EXPECT_EQ(Screen::currentResolution.height, 576);
  // Windowed again, so the full screen seen below must come from the call.
  Screen::SetResolution(1920, 1080, false);
  const Value full[] = {Value(1)};
  ASSERT_TRUE(Registry::Call(*first, "SetResolutionCustom", full).ok);
  EXPECT_EQ(Screen::currentResolution.width, 1920);
  EXPECT_EQ(Screen::currentResolution.height, 1080);
  EXPECT_TRUE(Screen::fullScreen);
  // The screen settings are static, so the test leaves a fixed size behind for whatever runs next.
  Screen::SetResolution(1280, 720, false);
}

TEST_F(PresentationTest, LogsManagerSwitchesTheGamesLogAtItsCreation) {
  // Off, on and off again, so the switch is seen working in both directions.
  for (const bool on : {false, true, false}) {
    log::clear_recent();
    GameObject* o = nullptr;
    {
      Engine::BuildScope scope(*engine);
      o = Object("LogsManager");
      // Set inside the build scope, because the component applies the value at its creation,
      // without waiting for a frame.
      o->AddComponent<LogsManager>()->enableLogs = on;
    }
    EXPECT_EQ(Debug::enabled, on);
    Debug::Log("diagnostic line");
    EXPECT_EQ(log::contains("diagnostic line"), on);
    engine->Destroy(o);
  }
}

}  // namespace
}  // namespace rk::testing
