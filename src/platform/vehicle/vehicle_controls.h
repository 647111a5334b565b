#pragma once
// The driving controls of the player's vehicle: on-screen hold buttons (their press and release call the
// operations below), the device tilt or the keys. Each physics step, and at once when a button changes, the
// held state becomes the vehicle's throttle and steering.
//
// Steering mode: touch screen (the left and right buttons) or tilt (the device's sideways tilt). Keys work in
// both: up / w accelerate, down / s brake and reverse, left / a and right / d steer.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Vehicle;

enum class SteeringMode : int { TouchScreen = 0, Tilt = 1 };

class VehicleControls : public Component {
 public:
  SteeringMode steeringMode = SteeringMode::TouchScreen;
  float tiltForFullSteer = 0.45f;  // g of sideways tilt that steers fully (about 27 degrees)
  float tiltDeadZone = 0.05f;      // g of tilt ignored around level
  // The vehicle driven; null drives the player's vehicle.
  Ref<Vehicle> vehicle;
  // The panel of the hold buttons, when set: while it is hidden no button counts as held (a button hidden
  // under a finger never sees its release).
  Ref<GameObject> buttons;

  // Hold buttons.
  bool gasHeld = false, brakeHeld = false, leftHeld = false, rightHeld = false;
  void GasDown() { Hold(gasHeld, true); }
  void GasUp() { Hold(gasHeld, false); }
  void BrakeDown() { Hold(brakeHeld, true); }
  void BrakeUp() { Hold(brakeHeld, false); }
  void LeftDown() { Hold(leftHeld, true); }
  void LeftUp() { Hold(leftHeld, false); }
  void RightDown() { Hold(rightHeld, true); }
  void RightUp() { Hold(rightHeld, false); }
  void ReleaseAll();
  // 0 touch screen, 1 tilt; any other value leaves the mode.
  void SetSteeringMode(int mode);

  // The inputs the vehicle gets from what is held now.
  float throttleInput() const;
  float steerInput() const;

  void FixedUpdate() override { Apply(); }
  void Update() override { Apply(); }
  void OnDisable() override;

 private:
  void Hold(bool& button, bool held);
  Vehicle* Target() const;
  void Apply();
};

}  // namespace rk
