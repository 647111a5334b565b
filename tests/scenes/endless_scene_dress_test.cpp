// Scene 3's moving details as the scene builds them: the rickshaw's wheels roll and its front wheel steers,
// traffic copies roll their wheels, the tank shape carries its gun, the tokens spin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/tank_fire.h"
#include "platform/core/engine.h"
#include "presentation/spinners.h"
#include "presentation/tank_gun.h"
#include "presentation/texture_scrollers.h"
#include "presentation/wheels.h"
#include "support/game_harness.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk::testing {
namespace {

class EndlessSceneDressTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.started()); }
  void Frames(int n) { game_.Frames(static_cast<uint64_t>(n)); }
  Engine& engine() { return game_.engine(); }

  support::GameHarness game_{support::HeadlessOptions("", "3")};
};

TEST_F(EndlessSceneDressTest, TheRickshawsWheelsRollAndTheFrontOneSteersWithALaneChange) {
  Frames(1);
  CarControls* car = CarControls::instance;
  ASSERT_NE(car, nullptr);
  std::vector<Wheel*> wheels;
  car->gameObject().GetComponentsInChildren(wheels);
  ASSERT_EQ(wheels.size(), 3u);
  Wheel* front = nullptr;
  for (Wheel* w : wheels)
    if (w->frontWheel) front = w;
  ASSERT_NE(front, nullptr);
  EXPECT_GT(front->maxSteerRotation, 0);
  // Slide the rickshaw to the right as steering would: the front wheel turns right, within its limit.
  Endlessgameplaymanger::count = false;
  car->Autoadjusttoline = false;  // no lane snap pulling it back
  Transform& t = car->transform();
  for (int i = 0; i < 20; ++i) {
    t.setPosition(t.position() + glm::vec3(0.0f, 0.0f, 0.1f));
    Frames(1);
  }
  EXPECT_GT(front->yRotation, 0.0f);
  EXPECT_LE(front->yRotation, static_cast<float>(front->maxSteerRotation));
  // And each rolls with the run speed.
  ScrollTexture::scrollSpeed = 7.0f;
  const float spin = front->transform().localEulerAngles().z;
  Frames(1);
  EXPECT_NE(front->transform().localEulerAngles().z, spin);
  EXPECT_FLOAT_EQ(front->scrollSpeed, ScrollTexture::scrollSpeed);
}

TEST_F(EndlessSceneDressTest, TrafficCopiesRollTheirWheelsAndTheTankCarriesItsGun) {
  Frames(1);  // the pool makes its parked copies before its first frame
  ObjectPool* pool = engine().FindObjectOfType<ObjectPool>();
  ASSERT_NE(pool, nullptr);
  int vehicles_with_wheels = 0;
  for (const poolObject& kind : pool->cars) {
    if (kind.storage.empty() || !kind.storage.front()) continue;
    std::vector<SimpleCarWheel*> wheels;
    kind.storage.front()->GetComponentsInChildren(wheels, /*include_inactive=*/true);
    if (!wheels.empty()) {
      ++vehicles_with_wheels;
      EXPECT_EQ(wheels.size() % 2, 0u) << kind.template_.name;
      for (const SimpleCarWheel* w : wheels) EXPECT_GT(w->rotationSpeed, 0.0f);
    }
  }
  EXPECT_GT(vehicles_with_wheels, 5);

  CarControls* car = CarControls::instance;
  ASSERT_TRUE(car->Tank);
  Fire* gun = car->Tank->GetComponent<Fire>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->Tank.get(), car->Tank.get());
  EXPECT_TRUE(gun->bulletpos && gun->Tankbody);
  std::vector<Offsetmove*> treads;
  car->Tank->GetComponentsInChildren(treads, /*include_inactive=*/true);
  EXPECT_EQ(treads.size(), 2u);
  // Shown, the tank starts its gun, which fires the scene's shells from the muzzle.
  EXPECT_FALSE(gun->IsInvoking("_Fire"));
  car->Tank->SetActive(true);
  EXPECT_TRUE(gun->IsInvoking("_Fire"));
  ASSERT_NE(TankFire::Instance, nullptr);
  Frames(20);
  int flying = 0;
  for (const Ref<GameObject>& b : TankFire::Instance->Bulllets) flying += b && b->activeSelf() ? 1 : 0;
  EXPECT_EQ(flying, 1) << "a shot 0.25 s after showing; it flies for 0.1 s";
}

}  // namespace
}  // namespace rk::testing
