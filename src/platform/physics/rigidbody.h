#pragma once
// A rigid body: makes its object's solid colliders one body. A non-kinematic body is simulated (gravity,
// forces, contacts) and its pose is written back to the transform after each physics step; moving its
// transform from code teleports it and keeps its velocity. A kinematic body follows its transform, pushes
// non-kinematic bodies, and is never pushed. The centre of mass is the centre of its collider when it has
// one, else the object's origin.
//
// Field changes take effect at the next physics step; `velocity` and `angularVelocity` are read back after
// each step, so a value written by code between steps is what the next step starts from.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace rk {

struct BodyProxy;

enum class ForceMode {
  Force,           // N, applied over the next step, scaled by the inverse mass
  Acceleration,    // m/s², applied over the next step whatever the mass
  Impulse,         // N·s, an instant change of momentum
  VelocityChange,  // m/s, an instant change of velocity whatever the mass
};

// Motion constraints on world axes; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;          // kg; values below 1e-4 count as 1e-4
  float drag = 0.0f;          // 1/s: without other forces, velocity falls by a factor e^-drag each second
  float angularDrag = 0.05f;  // 1/s, the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  glm::vec3 velocity{0.0f};         // m/s, world
  glm::vec3 angularVelocity{0.0f};  // rad/s, world

  // Accumulated until the next physics step; ignored by kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorldAccess;
  BodyProxy* proxy_ = nullptr;
  glm::vec3 pending_force_{0.0f};            // N
  glm::vec3 pending_acceleration_{0.0f};     // m/s²
  glm::vec3 pending_velocity_change_{0.0f};  // m/s
};

}  // namespace rk
