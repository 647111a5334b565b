#pragma once
// Inside the vehicle: the physics engine's raycast vehicle on the chassis body, and the ray caster its wheels
// use. Included by the vehicle sources only.
#include <btBulletDynamicsCommon.h>

namespace rk {

class Transform;

// Wheel rays meet solid colliders on the layers of `layer_mask`; they skip trigger volumes, parked
// colliders and the car's own colliders (its chassis and anything under its object).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis, const Transform& car)
      : world_(world), chassis_(chassis), car_(car) {}
  int layer_mask = -1;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const btRigidBody& chassis_;
  const Transform& car_;
};

// The raycast vehicle, held still while `frozen`: a kinematic chassis has no mass to push, and the
// wheels would wind up forces against it.
class FreezableVehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  bool frozen = false;

  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (!frozen) btRaycastVehicle::updateAction(world, step);
  }
  // Wheels back to rest: no suspension force, spin or skid carried over from before a freeze.
  void ResetWheels();
};

// The vehicle adds itself to the world as an action; whoever owns the rig removes it while the world lives.
struct VehicleRig {
  VehicleRig(btDynamicsWorld& world, btRigidBody& chassis, const Transform& car)
      : world(&world),
        chassis(&chassis),
        raycaster(world, chassis, car),
        vehicle(tuning, &chassis, &raycaster) {}
  VehicleRig(const VehicleRig&) = delete;
  VehicleRig& operator=(const VehicleRig&) = delete;

  btDynamicsWorld* world;
  btRigidBody* chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  WheelRaycaster raycaster;
  FreezableVehicle vehicle;
};

}  // namespace rk
