#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rk {

Collider::~Collider() {
  // Normally gone with OnDestroy; a component torn down without it leaves quietly.
  if (proxy_) proxy_->world->ColliderDestroyed(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = GetComponent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() {
  if (proxy_)
    proxy_->world->ColliderEnabled(*this);
  else if (PhysicsWorld* w = PhysicsWorld::current())
    w->impl().ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (proxy_) proxy_->world->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
  if (proxy_) proxy_->world->ColliderDestroyed(*this, true);
}

}  // namespace rk

using rk::BoxCollider;
using rk::SphereCollider;

RK_REGISTER(BoxCollider) {
  r.field("isTrigger", &BoxCollider::isTrigger);
  r.field("center", &BoxCollider::center);
  r.field("size", &BoxCollider::size);
  r.property("enabled", [](const BoxCollider& c) { return c.enabled(); });
}

RK_REGISTER(SphereCollider) {
  r.field("isTrigger", &SphereCollider::isTrigger);
  r.field("center", &SphereCollider::center);
  r.field("radius", &SphereCollider::radius);
  r.property("enabled", [](const SphereCollider& c) { return c.enabled(); });
}
