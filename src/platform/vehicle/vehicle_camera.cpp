/*
 * Keeps a camera behind and above a car by easing a heading and a distance of its own towards the
 * wanted ones. Each LateUpdate runs Aim, which finds the target, reads its pose, moves the two
 * eased values and then places and turns the camera. While placed_ is false, the next Aim that
 * finds a target takes both values at once.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/vehicle/vehicle.h"

namespace rk {
namespace {

// The shortest signed turn from `from` to `to`, radians.
float TurnBetween(float from, float to) {
  // fmod keeps the sign of its first argument, hence the lift by a full turn below. From 3.0 to
  // -3.0 the result is about 0.28, not -6.0.
  float d = std::fmod(to - from + glm::pi<float>(), glm::two_pi<float>());
  if (d < 0.0f) d += glm::two_pi<float>();
  return d - glm::pi<float>();
}

// The share of the remaining gap to close in dt; the exponential makes two half steps equal one
// whole step. A negative sharpness counts as zero and moves nothing.
float Approach(float sharpness, float dt) { return 1.0f - std::exp(-std::max(sharpness, 0.0f) * dt); }

}  // namespace

void VehicleCamera::Snap() { placed_ = false; }

bool VehicleCamera::Aim(float dt) {
  GameObject* object = target.get();
  // A target without a Vehicle is still followed, by its plain transform.
  Vehicle* vehicle = object ? object->GetComponent<Vehicle>() : Vehicle::playerVehicle;
  if (!object && vehicle) object = &vehicle->gameObject();
  if (!object) return false;
  const glm::vec3 position = vehicle ? vehicle->drawPosition() : object->transform().position();
  const glm::quat rotation = vehicle ? vehicle->drawRotation() : object->transform().rotation();
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  // A car on its nose or tail has no heading: keep the last one.
  const float flat = std::hypot(forward.x, forward.z);
  const float car_heading = flat > 1e-3f ? std::atan2(forward.x, forward.z) : heading_;
  if (!placed_) {
    heading_ = car_heading;
    current_distance_ = distance;
    placed_ = true;
  } else {
    // heading_ is never wrapped; TurnBetween, sin and cos all accept angles beyond a full turn.
    heading_ += TurnBetween(heading_, car_heading) * Approach(headingSharpness, dt);
    current_distance_ += (distance - current_distance_) * Approach(distanceSharpness, dt);
  }
  const glm::vec3 behind(-std::sin(heading_), 0.0f, -std::cos(heading_));
  transform().setPosition(position + behind * current_distance_ + glm::vec3(0, height, 0));
  transform().LookAt(position + glm::vec3(0, lookHeight, 0));
  return true;
}

void VehicleCamera::LateUpdate() { Aim(Time::deltaTime); }

RK_REGISTER(VehicleCamera) {
  r.field("target", &VehicleCamera::target);
  r.field("distance", &VehicleCamera::distance);
  r.field("height", &VehicleCamera::height);
  r.field("lookHeight", &VehicleCamera::lookHeight);
  r.field("headingSharpness", &VehicleCamera::headingSharpness);
  r.field("distanceSharpness", &VehicleCamera::distanceSharpness);
  r.property("currentDistance", [](const VehicleCamera& c) { return c.currentDistance(); });
  r.op("Snap", &VehicleCamera::Snap);
}

}  // namespace rk
