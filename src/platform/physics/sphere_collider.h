#pragma once
// A sphere-shaped collider centred on `center`. Under a non-uniform scale it takes the largest axis.
#include "platform/physics/collider.h"

namespace rk {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  ColliderValue<float> radius{*this, 0.5f};  // local units (times the object's largest scale axis)
};

}  // namespace rk
