// The rickshaw meeting the map's volumes: fines, coins, checkpoints, stations and roadside hits.
#include <glm/gtc/quaternion.hpp>

#include "career/career_fixture.h"
#include "career/coin_effect.h"
#include "platform/core/object_template.h"

namespace rk::testing {
namespace {

// Puts the rickshaw into trigger volumes and solid objects and checks what they do to its coins,
// fuel and health. SetUp builds the scene, fetches the handler and lets the car settle; a test
// then places volumes by tag with Volume, moves the car into them with DriveTo and lets timers run
// with Seconds. Coins are read back from the store under "Currency", fuel from the car and health
// through the fixture.
class PlayerHandlerTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    Build();
    handler = PlayerHandlerCarear::Instance;
    // A fatal failure during set-up makes the test framework skip the test body, so the tests may
    // use the handler without checking it.
    ASSERT_NE(handler, nullptr);
    Step(50);  // settle on the wheels
  }
  // A trigger volume across the road ahead, facing `yaw` degrees about +y (0: along +z, the car's way).
  GameObject* Volume(const std::string& name, const std::string& tag, float z, float yaw = 0.0f) {
    // The scope lasts until the function returns, so the tag, pose and collider are all set before
    // it closes.
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->tag = tag;
    o->transform().setPosition({0, 1, z});
    o->transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    auto* c = o->AddComponent<BoxCollider>();
    c->size = {8, 2, 1};
    c->isTrigger = true;
    return o;
  }
  // Drives through the volumes at 5 m/s-ish by placing the car (no physics drift in the way).
  void DriveTo(float z) {
    // Keeps the settled height and jumps straight to z, so volumes lying between the old and new
    // place are not entered.
    car()->transform().setPosition({0, car()->transform().position().y, z});
    Step(2);
  }
  PlayerHandlerCarear* handler = nullptr;
};

TEST_F(PlayerHandlerTest, ARedLightFinesTenOnceInFiveSecondsAndNeverAgainstItsWay) {
  // Fewer coins than the fine, so the result shows that it isn't capped at what the player owns: 4
  // - 10 = -6.
  store->SetInt("Currency", 4);
  Volume("Light1", "redlight", 10);
  Volume("Light2", "redlight", 20);
  Volume("Against", "redlight", 40, 180.0f);
  Volume("Light3", "redlight", 60);
  DriveTo(10);
  EXPECT_EQ(store->GetInt("Currency"), -6) << "a fine may take the coins below 0";
  // The flag is false while the wait after a fine runs and true once another fine may be given.
  EXPECT_FALSE(handler->ischallan);
  DriveTo(20);
  EXPECT_EQ(store->GetInt("Currency"), -6) << "within 5 s of a fine";
  Seconds(5.1f);
  EXPECT_TRUE(handler->ischallan);
  // The wait is already over here, so the unchanged balance comes from the light's direction
  // alone.
  DriveTo(40);
  EXPECT_EQ(store->GetInt("Currency"), -6) << "against the light's direction";
  // Fined straight after the light facing the other way, so that one did not start a new wait: -6
  // - 10 = -16.
  DriveTo(60);
  EXPECT_EQ(store->GetInt("Currency"), -16);
}

TEST_F(PlayerHandlerTest, ACoinPaysFiveLeavesItsEffectAndShowsTheNext) {
  int effects = 0;
  // The template's function runs for the copy made of it, which lets the counter show how many
  // effects appeared.
  ObjectTemplate sparkle{"Sparkle", [&effects](GameObject&) { ++effects; }};
  GameObject* coin = Volume("Coin1", "Coin", 10);
  GameObject* next = Volume("Coin2", "Coin", 20);
  next->AddComponent<coineffect>();
  // Starts switched off, so finding it active later proves that the first coin switched it on.
  next->SetActive(false);
  auto* fx = coin->AddComponent<coineffect>();
  fx->effect = &sparkle;
  fx->nextcheckpoint = next;
  DriveTo(10);
  EXPECT_EQ(store->GetInt("Currency"), 105);
  EXPECT_EQ(effects, 1);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  DriveTo(20);
  EXPECT_EQ(store->GetInt("Currency"), 110) << "a coin without a next item only switches itself off";
  EXPECT_FALSE(next->activeSelf());
}

TEST_F(PlayerHandlerTest, AFuelCheckpointAddsTenUpToAFullTank) {
  struct Case {
    float before, after;
  };
  float z = 10;
  // 95 + 10 would be 105 and is capped at 100, a full tank stays at 100, and 40 + 10 = 50 shows
  // the plain step.
  for (const Case c : {Case{95, 100}, Case{100, 100}, Case{40, 50}}) {
    GameObject* cp = Volume("Fuel" + std::to_string(z), "CheckPointFuel", z);
    cp->AddComponent<coineffect>();
    car()->fuel = c.before;
    // Without this, driving could burn fuel and break the exact comparison below.
    car()->useFuel = false;
    DriveTo(z);
    EXPECT_EQ(car()->fuel, c.after) << c.before;
    EXPECT_FALSE(cp->activeSelf());
    z += 10;
  }
}

TEST_F(PlayerHandlerTest, AFuelStationStopsRefillsAndComesBackEightSecondsLater) {
  GameObject* station = Volume("Station", "Fuelstation", 10);
  car()->fuel = 30;
  DriveTo(10);
  EXPECT_FALSE(station->activeSelf());
  EXPECT_TRUE(car()->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_NEAR(car()->transform().position().z, 10.0f, 1e-4) << "placed at the station";
  Seconds(4.1f);
  EXPECT_NEAR(car()->fuel, 100.0f, 0.05f);
  EXPECT_FALSE(car()->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(car()->running());
  DriveTo(30);  // away, or the station would take the rickshaw in again when it comes back
  // About 7.1 s have passed since the stop, just short of the eight; one more second takes it past
  // them.
  Seconds(3.0f);
  EXPECT_FALSE(station->activeSelf());
  Seconds(1.0f);
  EXPECT_TRUE(station->activeSelf());
}

TEST_F(PlayerHandlerTest, OnlyRoadsideHitsCostHealth) {
  GameObject* wall = nullptr;
  {
    Engine::BuildScope scope(*engine);
    wall = engine->CreateObject("Crate");
    wall->transform().setPosition({0, 0.5f, 8});
    wall->AddComponent<BoxCollider>()->size = {8, 1, 1};
  }
  car()->StartEngine();
  car()->throttle = 1.0f;
  Seconds(3.0f);
  // Three seconds at full throttle towards an untagged crate cost nothing, so the loss further
  // down is due to the tag.
  EXPECT_EQ(health(), 100.0f);
  wall->tag = "Roadside";
  wall->transform().setPosition({0, 0.5f, car()->transform().position().z + 6});
  // Stops the car, so the second approach starts from rest 6 m before the crate.
  car()->GetComponent<Rigidbody>()->velocity = {0, 0, 0};
  Seconds(3.0f);
  EXPECT_LT(health(), 100.0f);
  EXPECT_NEAR(GameplayManger::previoushealth, 95.0f, 1e-3);
}

}  // namespace
}  // namespace rk::testing
