#pragma once
// What a collision callback receives: the other side of a solid contact that has just begun.
// The pointers are valid during the callback only; keep a Ref<> to anything needed later.
#include <glm/vec3.hpp>

namespace rk {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;      // the other object's collider
  Rigidbody* rigidbody = nullptr;    // the other object's rigid body, or null
  GameObject* gameObject = nullptr;  // the other object
  Collider* thisCollider = nullptr;  // the receiving object's collider in this contact
  // Velocity of the other body relative to this one (other minus this), m/s, at the start of the step:
  // what the bodies had before the contact resolved them.
  glm::vec3 relativeVelocity{0.0f};
  glm::vec3 point{0.0f};    // world contact point (midway between the two surfaces), m
  glm::vec3 normal{0.0f};   // world unit normal, pointing from the other collider towards this one
  float separation = 0.0f;  // m; negative while the shapes overlap

  Transform& transform() const;  // the other object's transform
};

}  // namespace rk
