/*
 * Merges hold buttons, input axes and device tilt into one throttle and one steer value for a
 * vehicle. Button events go through Hold, which applies them at once, and the same Apply runs in
 * Update and FixedUpdate. The values are worked out afresh from the held flags each time, so while
 * this component is active it overwrites what other code put into its vehicle's throttle and
 * steer.
 */
#include "platform/vehicle/vehicle_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle.h"

namespace rk {

void VehicleControls::Hold(bool& button, bool held) {
  button = held;
  Apply();
}

void VehicleControls::ReleaseAll() {
  gasHeld = brakeHeld = leftHeld = rightHeld = false;
  Apply();
}

void VehicleControls::SetSteeringMode(int mode) {
  if (mode == 0) steeringMode = SteeringMode::TouchScreen;
  if (mode == 1) steeringMode = SteeringMode::Tilt;
}

float VehicleControls::throttleInput() const {
  // Gas and brake held together cancel out, and a button plus its key is clamped to full.
  const float buttons = (gasHeld ? 1.0f : 0.0f) - (brakeHeld ? 1.0f : 0.0f);
  return std::clamp(buttons + Input::GetAxis("Vertical"), -1.0f, 1.0f);
}

float VehicleControls::steerInput() const {
  float s = Input::GetAxis("Horizontal");
  if (steeringMode == SteeringMode::Tilt) {
    const float tilt = Input::acceleration().x;
    // Subtracting the dead zone makes steering start from zero at its edge: a tilt of 0.25 gives
    // (0.25 - 0.05) / (0.45 - 0.05) = 0.5. The second test keeps the divisor positive.
    if (std::abs(tilt) > tiltDeadZone && tiltForFullSteer > tiltDeadZone)
      s += std::copysign((std::abs(tilt) - tiltDeadZone) / (tiltForFullSteer - tiltDeadZone), tilt);
  } else {
    s += (rightHeld ? 1.0f : 0.0f) - (leftHeld ? 1.0f : 0.0f);
  }
  return std::clamp(s, -1.0f, 1.0f);
}

Vehicle* VehicleControls::Target() const {
  if (Vehicle* v = vehicle.get()) return v;
  return Vehicle::playerVehicle;
}

void VehicleControls::Apply() {
  if (!isActiveAndEnabled()) return;
  // Flags are dropped before the inputs are read below; keys and tilt still work with the panel
  // hidden.
  if (GameObject* panel = buttons.get(); panel && !panel->activeInHierarchy())
    gasHeld = brakeHeld = leftHeld = rightHeld = false;
  Vehicle* v = Target();
  if (!v) return;
  v->throttle = throttleInput();
  v->steer = steerInput();
}

// Hidden controls hold nothing: a button released while hidden would otherwise stay held.
void VehicleControls::OnDisable() {
  gasHeld = brakeHeld = leftHeld = rightHeld = false;
  // Zeros go straight to the vehicle, because Apply returns early when inactive and would
  // otherwise mix in keys and tilt.
  if (Vehicle* v = Target()) v->throttle = v->steer = 0.0f;
}

RK_REGISTER(VehicleControls) {
  r.property("steeringMode", [](const VehicleControls& c) { return static_cast<int>(c.steeringMode); });
  r.field("tiltForFullSteer", &VehicleControls::tiltForFullSteer);
  r.field("tiltDeadZone", &VehicleControls::tiltDeadZone);
  r.field("vehicle", &VehicleControls::vehicle);
  r.field("buttons", &VehicleControls::buttons);
  r.field("gasHeld", &VehicleControls::gasHeld);
  r.field("brakeHeld", &VehicleControls::brakeHeld);
  r.field("leftHeld", &VehicleControls::leftHeld);
  r.field("rightHeld", &VehicleControls::rightHeld);
  r.op("GasDown", &VehicleControls::GasDown);
  r.op("GasUp", &VehicleControls::GasUp);
  r.op("BrakeDown", &VehicleControls::BrakeDown);
  r.op("BrakeUp", &VehicleControls::BrakeUp);
  r.op("LeftDown", &VehicleControls::LeftDown);
  r.op("LeftUp", &VehicleControls::LeftUp);
  r.op("RightDown", &VehicleControls::RightDown);
  r.op("RightUp", &VehicleControls::RightUp);
  r.op("ReleaseAll", &VehicleControls::ReleaseAll);
  r.op("SetSteeringMode", &VehicleControls::SetSteeringMode);
}

}  // namespace rk
