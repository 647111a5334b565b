/*
 * Gathers forces for a rigid body between physics steps and passes its lifecycle on to the physics
 * world. AddForce touches no simulation state: it sums into three pending vectors that wait for
 * the step. Lifecycle calls go through the proxy's world; only enabling can fall back to the
 * current world, so without a proxy the others do nothing.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/physics/bullet_world.h"

namespace rk {
namespace {
constexpr float kMinMass = 1e-4f;  // kg
}

Rigidbody::~Rigidbody() {
  if (proxy_) proxy_->world->RigidbodyDestroyed(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_force_ += force;
      break;
    case ForceMode::Acceleration:
      pending_acceleration_ += force;
      break;
    case ForceMode::Impulse:
      // Divided by the mass at the time of the call, so a later mass change does not rescale it.
      // The floor avoids dividing by zero: 2 N·s at mass 0 adds 20000 m/s.
      pending_velocity_change_ += force / std::max(mass, kMinMass);
      break;
    case ForceMode::VelocityChange:
      pending_velocity_change_ += force;
      break;
  }
}

void Rigidbody::OnEnable() {
  if (proxy_)
    proxy_->world->RigidbodyEnabled(*this);
  else if (PhysicsWorld* w = PhysicsWorld::current())
    w->impl().RigidbodyEnabled(*this);
}

void Rigidbody::OnDisable() {
  if (proxy_) proxy_->world->RigidbodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
  if (proxy_) proxy_->world->RigidbodyDestroyed(*this);
}

}  // namespace rk

using rk::Rigidbody;

RK_REGISTER(Rigidbody) {
  r.field("mass", &Rigidbody::mass);
  r.field("drag", &Rigidbody::drag);
  r.field("angularDrag", &Rigidbody::angularDrag);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("isKinematic", &Rigidbody::isKinematic);
  r.field("constraints", &Rigidbody::constraints);
  r.field("velocity", &Rigidbody::velocity);
  r.field("angularVelocity", &Rigidbody::angularVelocity);
}
