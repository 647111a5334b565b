#pragma once
// A follow camera for a vehicle: placed behind and above the car's drawn (interpolated) pose, looking at a
// point just above it, turning with the car's heading. Put it on the camera's object.
//
// `distance` may change while driving (a stop pulls the view back): the camera eases towards it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Vehicle;

class VehicleCamera : public Component {
 public:
  Ref<GameObject> target;          // the car followed; null follows the player's vehicle
  float distance = 8.76f;          // m behind the car, measured on the ground
  float height = 3.4f;             // m above the car
  float lookHeight = 1.2f;         // m above the car's origin that the camera looks at
  float headingSharpness = 4.0f;   // 1/s: how fast the camera swings round behind a turning car
  float distanceSharpness = 2.0f;  // 1/s: how fast it eases towards a new distance

  // The distance and heading it stands at now.
  float currentDistance() const { return current_distance_; }
  // Jump to the resting place behind the target (a spawn, a scene start).
  void Snap();

  void LateUpdate() override;

 private:
  bool Aim(float dt);
  bool placed_ = false;
  float current_distance_ = 8.76f;
  float heading_ = 0.0f;  // radians about +y of the direction the camera looks along
};

}  // namespace rk
