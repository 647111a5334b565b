// The tank: fuel used while the engine runs, the per-step hook, and an empty tank.
#include <vector>

#include "platform/vehicle/vehicle_fixture.h"

namespace rk::testing {
namespace {

using VehicleFuel = VehicleTest;

TEST_F(VehicleFuel, DrainsOnlyWhileUsedAndRunning) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  Step(50);
  EXPECT_EQ(car->fuel, 100.0f) << "fuel use is off";
  car->useFuel = true;
  car->StopEngine();
  Step(50);
  EXPECT_EQ(car->fuel, 100.0f) << "engine off";
  car->StartEngine();
  Step(50);  // 1 s idling
  EXPECT_NEAR(car->fuel, 100.0f - car->idleFuelPerSecond, 1e-3);
  car->throttle = 1.0f;
  Step(50);  // 1 s at full throttle
  // Throttle use comes on top of idle use: two seconds of idling plus one second of full throttle.
  EXPECT_NEAR(car->fuel, 100.0f - 2 * car->idleFuelPerSecond - car->fullThrottleFuelPerSecond, 1e-3);
}

TEST_F(VehicleFuel, TheHookRunsEachStepAfterTheTankIsClamped) {
  Vehicle* car = SettledCar();
  std::vector<float> seen;
  car->onFuelStep = [&](Vehicle& v) { seen.push_back(v.fuel); };
  car->fuel = 0.01f;
  // A 0.02 s step burns 0.02, more than the 0.01 in the tank. Unclamped, the hook would see -0.01
  // instead of 0.
  car->idleFuelPerSecond = 1.0f;
  car->StartEngine();
  Step(3);
  EXPECT_TRUE(seen.empty()) << "fuel use is off";
  car->useFuel = true;
  Step(3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], 0.0f);
  EXPECT_EQ(seen[2], 0.0f);
  car->fuel = 250.0f;
  Step(1);
  // Use is subtracted before the clamp: 250 - 0.02 is still above capacity, so the hook sees
  // exactly the capacity. Clamping first would leave it 0.02 short.
  EXPECT_EQ(seen.back(), car->fuelCapacity);
}

TEST_F(VehicleFuel, AnEmptyTankDoesNotDrive) {
  Vehicle* car = SettledCar();
  car->useFuel = true;
  car->fuel = 0.0f;
  car->StartEngine();
  car->throttle = 1.0f;
  Step(100);
  EXPECT_TRUE(car->running()) << "the engine may run on an empty tank";
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.05f);
  // Refilling is enough to drive again; the engine kept running and the throttle is still set.
  car->fuel = 100.0f;
  Step(100);
  EXPECT_GT(car->transform().position().z, 2.0f);
}

}  // namespace
}  // namespace rk::testing
