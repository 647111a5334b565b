// What the wheel rays stand on, and the freeze: kinematic chassis, no forces, wheels reset afterwards.
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_fixture.h"

namespace rk::testing {
namespace {

using VehicleWheels = VehicleTest;

TEST_F(VehicleWheels, RidesThroughTriggerVolumesAsIfTheyWereNotThere) {
  const float plain = SettledCar({0, 0.9f, 0})->transform().position().y;
  TearDown();
  SetUp();
  // A pick-up zone whose top is 0.5 above the road, right under the car.
  Box("PickZone", {0, 0.0f, 0}, {6, 1, 6}, /*trigger=*/true);
  Vehicle* car = SettledCar({0, 0.9f, 0});
  EXPECT_NEAR(car->transform().position().y, plain, 0.005f);
  EXPECT_EQ(car->wheelsOnGround(), 3);
}

TEST_F(VehicleWheels, MeetOnlyTheLayersOfTheirMask) {
  // A raised deck on layer 5 over the ground.
  Box("Deck", {0, 0.25f, 0}, {8, 0.5f, 8}, false, 5);
  Vehicle* on_deck = Car({0, 1.4f, 0});
  Step(100);
  const float deck_height = on_deck->transform().position().y;
  EXPECT_EQ(on_deck->wheelsOnGround(), 3);
  TearDown();
  SetUp();
  Box("Deck", {0, 0.25f, 0}, {8, 0.5f, 8}, false, 5);
  Vehicle* car = Car({0, 1.4f, 0});
  car->wheelLayerMask = ~(1 << 5);
  Step(100);
  // The wheels find the ground below the deck, out of reach: the chassis rests on the deck instead.
  EXPECT_EQ(car->wheelsOnGround(), 0);
  EXPECT_LT(car->transform().position().y, deck_height - 0.1f);
}

TEST_F(VehicleWheels, AFrozenCarTakesNoForceAndStartsStillWhenReleased) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 1.0f;
  Step(50);
  ASSERT_GT(car->forwardSpeed(), 2.0f);
  auto* rb = car->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Step(1);
  const glm::vec3 held = car->transform().position();
  Step(100);
  EXPECT_TRUE(car->frozen());
  EXPECT_EQ(car->transform().position(), held);
  EXPECT_EQ(car->forwardSpeed(), 0.0f);

  // Released with the throttle off: it neither jumps nor runs on with the speed it had.
  car->throttle = 0.0f;
  rb->isKinematic = false;
  Step(50);
  EXPECT_FALSE(car->frozen());
  EXPECT_NEAR(car->forwardSpeed(), 0.0f, 0.1f);
  EXPECT_NEAR(car->transform().position().z, held.z, 0.1f);
  EXPECT_NEAR(car->transform().position().y, held.y, 0.05f);
  EXPECT_EQ(car->wheelsOnGround(), 3);
  car->throttle = 1.0f;
  Step(50);
  EXPECT_GT(car->forwardSpeed(), 2.0f) << "drives again";
}

TEST_F(VehicleWheels, AFrozenCarAmongMovingBodiesStaysPut) {
  // Another body keeps the world stepping while the car is kinematic.
  {
    Engine::BuildScope scope(*engine);
    GameObject* crate = engine->CreateObject("Crate");
    crate->transform().setPosition({20, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
  }
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 1.0f;
  car->GetComponent<Rigidbody>()->isKinematic = true;
  Step(1);
  const glm::vec3 held = car->transform().position();
  Step(60);
  EXPECT_EQ(car->transform().position(), held);
}

TEST_F(VehicleWheels, ADisabledVehicleLeavesTheWorldAndComesBack) {
  Vehicle* car = SettledCar();
  car->setEnabled(false);
  EXPECT_EQ(car->wheelCount(), 0);
  car->setEnabled(true);
  Step(5);
  EXPECT_EQ(car->wheelsOnGround(), 3);
}

TEST_F(VehicleWheels, TheWorldGoingFirstLeavesNothingBehind) {
  Vehicle* car = SettledCar();
  (void)car;
  engine->RemoveSystem(world.get());
  world.reset();
  Step(3);  // no world: the vehicle lets go of its rig
  engine.reset();
}

}  // namespace
}  // namespace rk::testing
