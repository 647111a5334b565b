#pragma once
// Spawning a vehicle from a template (a rickshaw of the showroom): the copy is placed, its flags set before
// its first step, and its drawn pose starts where it stands.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/object_template.h"

namespace rk {

class Vehicle;

struct VehicleSpawnFlags {
  bool player = true;          // becomes Vehicle::playerVehicle (the controls and the camera follow it)
  bool controllable = true;    // takes the controls' inputs
  bool engineRunning = false;  // the engine starts at once
};

// The spawned vehicle, or null (and a log line) when the template builds no Vehicle.
Vehicle* SpawnVehicle(const ObjectTemplate& vehicle_template, const glm::vec3& position,
                      const glm::quat& rotation, const VehicleSpawnFlags& flags = {});

}  // namespace rk
