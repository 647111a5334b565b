#pragma once
// A box-shaped collider: `size` along the object's local axes, centred on `center`.
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace rk {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  ColliderVector size{*this, glm::vec3(1.0f)};  // full edge lengths in local units (times the object's scale)
};

}  // namespace rk
