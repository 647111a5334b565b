// The driving controls: hold buttons, keys and tilt, touch and tilt modes, spawning with flags.
#include "platform/vehicle/vehicle_controls.h"

#include "platform/core/object_template.h"
#include "platform/input/input_system.h"
#include "platform/vehicle/vehicle_fixture.h"
#include "platform/vehicle/vehicle_spawn.h"

namespace rk::testing {
namespace {

// Adds an input system and one controls component to the vehicle fixture. A test chooses the car
// being driven, either through Vehicle::playerVehicle or through the component's own `vehicle`.
class VehicleControlsTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    engine->AddSystem(&input);
    controls = engine->CreateObject("VehicleControls")->AddComponent<VehicleControls>();
  }
  void TearDown() override {
    // Must come before the base TearDown, which destroys the engine.
    engine->RemoveSystem(&input);
    VehicleTest::TearDown();
  }
  InputSystem input;
  VehicleControls* controls = nullptr;
};

TEST_F(VehicleControlsTest, HoldButtonsDriveThePlayersVehicleAtOnce) {
  Vehicle* car = SettledCar();
  Vehicle::playerVehicle = car;
  struct Case {
    void (VehicleControls::*press)();
    void (VehicleControls::*lift)();
    float throttle, steer;
  };
  const Case cases[] = {
      {&VehicleControls::GasDown, &VehicleControls::GasUp, 1, 0},
      {&VehicleControls::BrakeDown, &VehicleControls::BrakeUp, -1, 0},
      {&VehicleControls::LeftDown, &VehicleControls::LeftUp, 0, -1},
      {&VehicleControls::RightDown, &VehicleControls::RightUp, 0, 1},
  };
  for (const Case& c : cases) {
    (controls->*c.press)();
    // Checked before any Step, so the press itself has to write to the car instead of waiting for
    // the next frame.
    EXPECT_EQ(car->throttle, c.throttle);
    EXPECT_EQ(car->steer, c.steer);
    Step(2);
    EXPECT_EQ(car->throttle, c.throttle) << "held across frames";
    (controls->*c.lift)();
    EXPECT_EQ(car->throttle, 0.0f);
    EXPECT_EQ(car->steer, 0.0f);
  }
  controls->GasDown();
  controls->LeftDown();
  // Deactivating the controls' own object drops both holds at once, with no Step. Reactivating it
  // does not bring them back; the player has to press again.
  controls->gameObject().SetActive(false);
  EXPECT_EQ(car->throttle, 0.0f) << "hidden controls hold nothing";
  controls->gameObject().SetActive(true);
  Step(1);
  EXPECT_FALSE(controls->gasHeld);
  EXPECT_EQ(car->throttle, 0.0f);

  // Buttons hidden under a finger: the hold ends with them.
  GameObject* panel = engine->CreateObject("ControlButtons");
  // Here the controls stay active and only the object holding the buttons is hidden, so the hold
  // ends during the next frame; hence the Step before each check.
  controls->buttons = panel;
  controls->GasDown();
  EXPECT_EQ(car->throttle, 1.0f);
  panel->SetActive(false);
  Step(1);
  EXPECT_EQ(car->throttle, 0.0f);
  panel->SetActive(true);
  Step(1);
  EXPECT_EQ(car->throttle, 0.0f) << "shown again, still released";
}

TEST_F(VehicleControlsTest, KeysWorkInBothModesAndTiltOnlyInTiltMode) {
  Vehicle* car = SettledCar();
  // Sets the car on the component itself; playerVehicle stays null in this test.
  controls->vehicle = car;
  input.KeyDown("up");
  input.KeyDown("right");
  Step(1);
  EXPECT_EQ(car->throttle, 1.0f);
  EXPECT_EQ(car->steer, 1.0f);
  input.KeyUp("up");
  input.KeyUp("right");
  input.SetTilt(-0.45f);
  Step(1);
  EXPECT_EQ(car->steer, 0.0f) << "touch mode ignores the tilt";
  controls->SetSteeringMode(1);
  Step(1);
  EXPECT_NEAR(car->steer, -1.0f, 1e-5);
  input.SetTilt(0.25f);
  Step(1);
  EXPECT_NEAR(car->steer, 0.5f, 1e-5);
  input.SetTilt(0.03f);
  Step(1);
  EXPECT_EQ(car->steer, 0.0f) << "dead zone";
  // The tilt is still 0.03, inside the dead zone, so a nonzero steer here could only come from the
  // button.
  controls->RightDown();
  EXPECT_EQ(car->steer, 0.0f) << "tilt mode ignores the steering buttons";
  controls->SetSteeringMode(7);
  EXPECT_EQ(controls->steeringMode, SteeringMode::Tilt) << "an unknown mode leaves it";
  controls->SetSteeringMode(0);
  EXPECT_EQ(controls->steeringMode, SteeringMode::TouchScreen);
}

TEST_F(VehicleControlsTest, SpawnedFromATemplateWithItsFlags) {
  ObjectTemplate rickshaw{"Rickshaw", [](GameObject& root) { BuildCar(root); }};
  Vehicle* car =
      SpawnVehicle(rickshaw, {5, 0.9f, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject().name, "Rickshaw(Clone)");
  // Spawning with default flags makes the car the player's and controllable, with the engine off.
  // `controls` has no car of its own, so GasDown below reaches this one through playerVehicle.
  EXPECT_EQ(Vehicle::playerVehicle, car);
  EXPECT_TRUE(car->controllable);
  EXPECT_FALSE(car->running());
  // The drawn pose is already right before the first frame, so a new car is not drawn somewhere
  // else first.
  EXPECT_EQ(car->drawPosition(), glm::vec3(5, 0.9f, 5));
  Step(60);
  controls->GasDown();
  Step(50);
  EXPECT_NEAR(car->transform().position().x, 5.0f, 0.05f) << "engine off";
  car->StartEngine();
  Step(50);
  // The 90 degree turn about y takes the car's forward from +z to +x, so progress shows in x,
  // starting from 5.
  EXPECT_GT(car->transform().position().x, 6.0f) << "drives along its own forward (+x here)";

  // These flags give the reverse of the defaults: not the player's, not controllable, engine
  // running. The first car must remain the player's.
  Vehicle* other = SpawnVehicle(rickshaw, {-5, 0.9f, 0}, {1, 0, 0, 0}, {false, false, true});
  EXPECT_EQ(Vehicle::playerVehicle, car);
  EXPECT_FALSE(other->controllable);
  EXPECT_TRUE(other->running());
  engine->DestroyImmediate(&car->gameObject());
  // Destroying the player's car clears the static pointer, so it does not dangle.
  EXPECT_EQ(Vehicle::playerVehicle, nullptr);

  // This template builds an object without a Vehicle, and the spawn then returns null.
  ObjectTemplate crate{"Crate", [](GameObject&) {}};
  EXPECT_EQ(SpawnVehicle(crate, {}, {1, 0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace rk::testing
