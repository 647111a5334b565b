// The enemy tank's look-ahead ray clears traffic only, and a shot at the rickshaw in its crash hop does
// not start a second hop. The tank's bullets are made once and reused.
#include "endless/tank_controler.h"

#include <string>

#include "car_test_fixture.h"
#include "endless/tank_fire.h"
#include "world/object_pool.h"

namespace rk::testing {
namespace {

class TankTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    BuildParts();
    Frames(1);
  }

  void BuildParts() {
    Engine::BuildScope scope(*engine);
    tankObject = engine->CreateObject("enemy tank");
    tankObject->transform().setPosition({-40.0f, 0.0f, 2.68f});
    BoxCollider* volume = tankObject->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.0f, 3.0f, 9.0f};
    tank = tankObject->AddComponent<TankControler>();
    tank->Speed = 0.0f;
    tank->Stopdistance = -100.0f;  // holds at once
    pool = PoolOfOneKind("car");
  }

  GameObject* Solid(const char* name, bool traffic) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
    if (traffic) {
      o->tag = "Traffic";
      o->AddComponent<MoveObject>();
    }
    return o;
  }

  // An object ahead of the tank on its ray (its own motion off).
  GameObject* InFrontOfTank(GameObject* o) {
    o->transform().setPosition({-43.0f, 0.0f, 0.0f});
    if (MoveObject* m = o->GetComponent<MoveObject>()) m->setEnabled(false);
    Frames(1);
    return o;
  }

  GameObject* tankObject = nullptr;
  TankControler* tank = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(TankTest, EnteringTheRoadItTakesTheCentreLaneAndStartsAtItsFirstShot) {
  EXPECT_FLOAT_EQ(tankObject->transform().position().z, 0.0f);
  EXPECT_FLOAT_EQ(tank->k, 1.0f);
  EXPECT_FALSE(tank->Moveforword);
  EXPECT_TRUE(tankObject->GetComponent<BoxCollider>()->enabled()) << "holding its place, it aims";
}

TEST_F(TankTest, ItsRayClearsTrafficAndLeavesEverythingElse) {
  // Something that is not traffic: the road, a sign, scenery without a mover.
  GameObject* sign = Solid("sign", false);
  InFrontOfTank(sign);
  EXPECT_TRUE(sign->activeSelf());
  // Traffic that does not belong to the pool is switched off.
  GameObject* loose = Solid("loose car", true);
  sign->SetActive(false);
  InFrontOfTank(loose);
  EXPECT_FALSE(loose->activeSelf());
  // Pooled traffic goes back to its pool.
  GameObject* pooled = pool->PoolObject(pool->cars);
  ASSERT_TRUE(pool->cars[0].storage.empty());
  InFrontOfTank(pooled);
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_EQ(pool->cars[0].storage.size(), 1u);
}

TEST_F(TankTest, AShotAtTheRickshawInItsCrashHopStartsNoSecondHop) {
  car->Move();
  ASSERT_TRUE(car->hopping());
  Run(0.1);
  tank->k = 6.0f;
  tank->Fire();
  EXPECT_TRUE(tank->MoveReverse);
  EXPECT_FLOAT_EQ(tank->k, 7.0f);
  Run(0.2);  // the first hop (about 0.2 s) is over; a second one begun at 0.1 s would still fly
  EXPECT_FALSE(car->hopping());
}

TEST_F(TankTest, TheSixthShotCrashesTheRickshawAndTheTankBacksAway) {
  tank->k = 6.0f;
  tank->Fire();
  EXPECT_TRUE(car->hopping());
  EXPECT_FALSE(car->israycast);
  EXPECT_TRUE(tank->MoveReverse);
  EXPECT_FALSE(tankObject->GetComponent<BoxCollider>()->enabled());
  tank->Speed = 200.0f;
  Run(0.5);
  EXPECT_FALSE(tankObject->activeSelf()) << "gone once past x = -100";
}

TEST_F(TankTest, BulletsAreMadeOnceAndHandedOutWhileFree) {
  TankFire* fire = nullptr;
  {
    Engine::BuildScope scope(*engine);
    fire = engine->CreateObject("TankFire")->AddComponent<TankFire>();
    fire->Bulletsamount = 2;
    fire->bullet = ObjectTemplate{"bullet", [](GameObject& root) { root.AddComponent<bulletdestroy>(); }};
  }
  Frames(1);
  ASSERT_EQ(TankFire::Instance, fire);
  ASSERT_EQ(fire->Bulllets.size(), 2u);
  GameObject* first = fire->GetPooledbulllets();
  ASSERT_EQ(first, fire->Bulllets[0].get());
  first->transform().setPosition({0.0f, 0.0f, 0.0f});
  first->SetActive(true);
  EXPECT_EQ(fire->GetPooledbulllets(), fire->Bulllets[1].get());
  fire->Bulllets[1]->SetActive(true);
  EXPECT_EQ(fire->GetPooledbulllets(), nullptr);
  Run(0.2);  // lifetime 0.1 s at 80 units per second
  EXPECT_FALSE(first->activeSelf());
  EXPECT_NEAR(first->transform().position().x, -8.0f, 1.5f);
  EXPECT_EQ(fire->GetPooledbulllets(), first);
}

}  // namespace
}  // namespace rk::testing
