/*
 * Builds a copy of the template and sets up its Vehicle from the flags before the caller gets the
 * pointer.
 */
#include "platform/vehicle/vehicle_spawn.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/vehicle/vehicle.h"

namespace rk {

Vehicle* SpawnVehicle(const ObjectTemplate& vehicle_template, const glm::vec3& position,
                      const glm::quat& rotation, const VehicleSpawnFlags& flags) {
  GameObject* copy = Engine::current().Instantiate(vehicle_template, position, rotation);
  // A failed copy and a copy without a Vehicle both end in the null return below.
  Vehicle* v = copy ? copy->GetComponent<Vehicle>() : nullptr;
  if (!v) {
    log::warn("vehicle template \"" + vehicle_template.name + "\" has no Vehicle");
    return nullptr;
  }
  v->controllable = flags.controllable;
  v->SetEngine(flags.engineRunning);
  if (flags.player) Vehicle::playerVehicle = v;
  v->SnapDrawPose();
  return v;
}

}  // namespace rk
