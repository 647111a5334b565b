#include "platform/vehicle/vehicle_rig.h"

#include "platform/physics/bullet_world.h"

namespace rk {
namespace {

// The owner's transform of a collision object of the physics world, or null for objects it did not make.
const Transform* OwnerTransform(const btCollisionObject& o) {
  switch (static_cast<OwnerKind>(o.getUserIndex())) {
    case OwnerKind::Collider:
      return static_cast<const ColliderProxy*>(o.getUserPointer())->transform;
    case OwnerKind::Body:
      return static_cast<const BodyProxy*>(o.getUserPointer())->transform;
    case OwnerKind::None:
      break;
  }
  return nullptr;
}

class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  WheelRayCallback(const btVector3& from, const btVector3& to, const btRigidBody& chassis,
                   const Transform& car, int layer_mask)
      : ClosestRayResultCallback(from, to), chassis_(chassis), car_(car), layer_mask_(layer_mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == &chassis_ || !o->hasContactResponse()) return false;
    // Parked colliders have group 0, so the mask test drops them too.
    if ((proxy->m_collisionFilterGroup & layer_mask_) == 0) return false;
    const Transform* owner = OwnerTransform(*o);
    return !(owner && Related(owner, &car_));
  }

 private:
  const btRigidBody& chassis_;
  const Transform& car_;
  int layer_mask_;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRayCallback ray(from, to, chassis_, car_, layer_mask);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  // The vehicle only tests for a hit; it treats every ground as fixed.
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

void FreezableVehicle::ResetWheels() {
  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& w = getWheelInfo(i);
    w.m_deltaRotation = 0;
    w.m_suspensionRelativeVelocity = 0;
    w.m_wheelsSuspensionForce = 0;
    w.m_skidInfo = 1;
    w.m_engineForce = 0;
    w.m_brake = 0;
    w.m_raycastInfo.m_isInContact = false;
    w.m_raycastInfo.m_groundObject = nullptr;
  }
  resetSuspension();
}

}  // namespace rk
