/*
 * Ties a collider component to its record in the physics world and publishes the box and sphere
 * settings by name. The world makes the record, proxy_, when the collider is first enabled, and it
 * stays through disabling until the component is destroyed. Enable, disable and destroy go
 * straight to the record's world, while a changed setting or layer only queues the record there.
 */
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
  // A disabled body counts as none, so null does not mean that the object has no Rigidbody
  // component.
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void NoteColliderChanged(Collider& c) {
  ColliderProxy* p = c.proxy_;
  // fields_changed doubles as the mark for being queued already: three writes in a row put one
  // entry on the list.
  if (!p || p->fields_changed) return;
  p->fields_changed = true;
  p->world->changed.push_back(p);
}

void Collider::LayerChanged() { NoteColliderChanged(*this); }

void Collider::OnEnable() {
  // An existing record decides the world, even if another one has become current since.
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

// The settings travel by name as the values they hold; a write by name notifies like any other.
template <class T>
struct FieldCodec<ColliderValue<T>> {
  static constexpr ValueKind kind = FieldCodec<T>::kind;
  static constexpr bool writable = true;
  static Value Get(const ColliderValue<T>& f) { return FieldCodec<T>::Get(f.value()); }
  static bool Set(ColliderValue<T>& f, const Value& v) {
    // Decode into a copy: a value that does not convert leaves the setting as it was, and a good
    // one goes through operator=, which notifies only if it differs.
    T value = f.value();
    if (!FieldCodec<T>::Set(value, v)) return false;
    f = value;
    return true;
  }
};

template <>
struct FieldCodec<ColliderVector> {
  static constexpr ValueKind kind = FieldCodec<glm::vec3>::kind;
  static constexpr bool writable = true;
  static Value Get(const ColliderVector& f) { return FieldCodec<glm::vec3>::Get(f.value()); }
  static bool Set(ColliderVector& f, const Value& v) {
    glm::vec3 value = f.value();
    if (!FieldCodec<glm::vec3>::Set(value, v)) return false;
    f = value;
    return true;
  }
};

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
