#pragma once
// A ray that only asks whether anything is there. It sees exactly what Physics::Raycast sees (the same
// colliders, layers, trigger rule, the same exact shape tests and the same reach), so it answers true
// exactly when Physics::Raycast would; it stops at the first hit it meets instead of finding the closest,
// which makes it cheaper in a crowd. Use it where the answer does not depend on what was hit.
#include <cstdint>
#include <glm/vec3.hpp>

namespace rk {

// The collider a caller's last any-hit ray met, kept between frames (a slot and the collider's number, so
// it reads as nothing once that collider is gone). A ray cast again from about the same place meets the
// same collider first most of the time: it is tried before the walk, and the answer stays the same.
struct RayHint {
  int32_t slot = -1;
  uint32_t id = 0;
};

bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                RayHint* hint = nullptr);

}  // namespace rk
