#pragma once
// Wheels that roll with the run speed: `SimpleCarWheel` on a traffic vehicle (scaled by that vehicle's own
// speed factor), `Wheel` on the player's rickshaw (front wheels also steer with the lane changes).
// Both spin about their own z, so they sit on a pivot whose z is the axle.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "world/move_object.h"

namespace rk {

class SimpleCarWheel : public Component {
 public:
  float rotationSpeed = 0.0f;  // degrees per second per unit of run speed and of the vehicle's randomSpeed

  void Start() override;
  // Spins about its own z by run speed x `rotationSpeed` x the vehicle's `randomSpeed` x frame time, while
  // its root object has a MoveObject.
  void Update() override;

 private:
  Ref<MoveObject> vehicle_;
};

class Wheel : public Component {
 public:
  static constexpr float kRestYaw = 180.0f;  // local yaw of a wheel that points straight ahead

  bool frontWheel = false;
  float rotationSpeed = 0.0f;       // degrees per second per unit of run speed
  float steerRotationSpeed = 0.0f;  // degrees per second of steering while the rickshaw moves sideways
  int maxSteerRotation = 0;         // degrees either way
  float minMoveDistanceToRotateWheel = 0.05f;  // units per frame below which the wheel straightens
  glm::vec3 currentPos{0.0f};
  glm::vec3 lastPos{0.0f};
  float yRotation = 0.0f;    // degrees of steering
  float scrollSpeed = 0.0f;  // the run speed, copied each frame

  void Start() override;
  // Spins about its own z by run speed x `rotationSpeed` x frame time; a front wheel (unless the stored
  // "touchControls" is 1, tilt steering) turns towards the side the rickshaw moves to, straightens when it
  // stops, and points ahead while the start countdown runs. Nothing in the scene named "Garage".
  void Update() override;

 private:
  bool garage_ = false;
};

}  // namespace rk
