// Driving on the raycast vehicle: standing, the engine, throttle, brake, reverse and steering.
#include <cmath>

#include "platform/vehicle/vehicle_fixture.h"

namespace rk::testing {
namespace {

using VehicleDrive = VehicleTest;

TEST_F(VehicleDrive, StandsOnItsWheelsAtRideHeight) {
  Vehicle* car = SettledCar();
  EXPECT_EQ(car->wheelCount(), 3);
  EXPECT_EQ(car->wheelsOnGround(), 3);
  const glm::vec3 p = car->transform().position();
  // Suspension holds the chassis clear of the ground: its bottom (0.4 below the centre) stays above y = 0.
  EXPECT_GT(p.y - 0.4f, 0.05f);
  // The centre starts at 0.9, so the car must have sunk onto its suspension. With the check above,
  // it rests between 0.45 and 0.9.
  EXPECT_LT(p.y, 0.9f);
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_NEAR(car->forwardSpeed(), 0.0f, 0.05f);
}

TEST_F(VehicleDrive, EngineStartAndStopSetTheStateWhateverItWas) {
  Vehicle* car = SettledCar();
  EXPECT_FALSE(car->running());
  car->StartEngine();
  // The second call matters: a toggle would switch the engine off again here.
  car->StartEngine();
  EXPECT_TRUE(car->running());
  car->StopEngine();
  car->StopEngine();
  EXPECT_FALSE(car->running());
  car->SetEngine(true);
  EXPECT_TRUE(car->running());
}

TEST_F(VehicleDrive, OnlyARunningEngineDrives) {
  Vehicle* car = SettledCar();
  car->throttle = 1.0f;
  Step(100);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.05f) << "engine off";
  car->StartEngine();
  Step(100);  // 2 s
  EXPECT_GT(car->forwardSpeed(), 4.0f);
  EXPECT_GT(car->transform().position().z, 4.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f) << "straight ahead";
  // Metres per second to km/h: 5 m/s is 18 km/h.
  EXPECT_NEAR(car->speedKmh(), car->forwardSpeed() * 3.6f, 1e-4);
}

TEST_F(VehicleDrive, TopSpeedHoldsAndBrakingStops) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 1.0f;
  Step(600);  // 12 s
  EXPECT_LT(car->forwardSpeed(), car->topSpeed + 0.5f);
  EXPECT_GT(car->forwardSpeed(), car->topSpeed - 1.5f);
  car->throttle = 0.0f;
  car->brake = 1.0f;
  // 5 s of full brake from near top speed.
  Step(250);
  EXPECT_NEAR(car->forwardSpeed(), 0.0f, 0.1f);
}

TEST_F(VehicleDrive, NegativeThrottleBrakesThenReverses) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 1.0f;
  Step(100);
  const float moving = car->forwardSpeed();
  car->throttle = -1.0f;
  // After only 0.2 s the car must be at least 0.5 m/s slower yet still rolling forward, which
  // shows braking comes before reversing.
  Step(10);
  EXPECT_LT(car->forwardSpeed(), moving - 0.5f);
  EXPECT_GT(car->forwardSpeed(), 0.0f);
  Step(300);
  EXPECT_LT(car->forwardSpeed(), -1.0f);
  // Reverse speed is negative, so the limit is a lower bound.
  EXPECT_GE(car->forwardSpeed(), -car->topReverseSpeed - 0.5f);
}

TEST_F(VehicleDrive, PositiveSteerTurnsTowardsPlusX) {
  for (float steer : {1.0f, -1.0f}) {
    // Each direction needs a fresh world. Tearing down first keeps the calls paired with the SetUp
    // that ran before the test body and the TearDown that follows it.
    TearDown();
    SetUp();
    Vehicle* car = SettledCar();
    car->StartEngine();
    car->throttle = 0.6f;
    car->steer = steer;
    Step(150);
    const glm::vec3 p = car->transform().position();
    const glm::vec3 f = car->transform().forward();
    // Multiplying by `steer` mirrors the left turn: an x of -2 with steer -1 gives 2, so one bound
    // serves both directions.
    EXPECT_GT(p.x * steer, 1.0f) << "steer " << steer;
    EXPECT_GT(f.x * steer, 0.3f) << "steer " << steer;
    EXPECT_GT(car->transform().up().y, 0.9f) << "stays on its wheels, steer " << steer;
    // Less lock at speed than at standstill.
    EXPECT_GT(car->steerAngle() * steer, car->steerAngleAtTopSpeed);
    EXPECT_LT(car->steerAngle() * steer, car->maxSteerAngle);
  }
}

TEST_F(VehicleDrive, SteeringTurnsTheWheelAtItsRate) {
  Vehicle* car = SettledCar();
  // The engine is never started: the wheel turns without it.
  car->steer = 1.0f;
  Step(5);  // 0.1 s at 120 degrees a second
  EXPECT_NEAR(car->steerAngle(), 12.0f, 0.01f);
  // Another second at that rate would add 120 degrees, so it is the limit that holds the angle
  // here.
  Step(50);
  EXPECT_NEAR(car->steerAngle(), car->maxSteerAngle, 0.01f);
}

TEST_F(VehicleDrive, AnUncontrollableCarIgnoresItsInputs) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  // The engine runs and both inputs are set, so this flag alone has to keep the car still and the
  // wheel straight.
  car->controllable = false;
  car->throttle = 1.0f;
  car->steer = 1.0f;
  Step(100);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.05f);
  EXPECT_EQ(car->steerAngle(), 0.0f);
}

TEST_F(VehicleDrive, FourWheelsWhenNotAThreeWheeler) {
  // Car rather than SettledCar, because the latter steps 100 frames and the wheel layout would
  // already have been chosen.
  Vehicle* car = Car();
  car->threeWheeler = false;  // read when the vehicle first meets its body
  Step(100);
  EXPECT_EQ(car->wheelCount(), 4);
  EXPECT_EQ(car->wheelsOnGround(), 4);
}

}  // namespace
}  // namespace rk::testing
