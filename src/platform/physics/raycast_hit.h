#pragma once
// The closest thing a ray met. The pointers are valid until the object is destroyed; do not keep them
// across frames.
#include <glm/vec3.hpp>

namespace rk {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Transform* transform = nullptr;    // the collider's object's transform
  Rigidbody* rigidbody = nullptr;    // the rigid body that carries the collider, or null
  glm::vec3 point{0.0f};             // world point where the ray entered the shape, m
  glm::vec3 normal{0.0f};            // world unit surface normal at `point`
  float distance = 0.0f;             // from the ray's origin to `point`, m
};

}  // namespace rk
