#pragma once
// A set of moving boxes and trigger boxes handled by Bullet alone: no components, no events, no transform
// sync; moves, collision detection, trigger-pair changes and closest-hit rays against the solid boxes. It is
// the yardstick that the physics world's own overhead is measured against (bench/physics_bench.cpp), so it
// does the same work the world does: the same broadphase, and rays that walk the broadphase's own traversal
// with the same exact slab test per candidate.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace rk {

class BulletReferenceScene {
 public:
  // One shape per entry: full box sizes, and whether each is a trigger.
  BulletReferenceScene(const PhysicsOptions& options, const std::vector<glm::vec3>& sizes,
                       const std::vector<bool>& triggers);
  ~BulletReferenceScene();
  BulletReferenceScene(const BulletReferenceScene&) = delete;
  BulletReferenceScene& operator=(const BulletReferenceScene&) = delete;

  void SetPosition(int index, const glm::vec3& position);
  // Collision detection, then the trigger pairs that began or ended since the last call; returns their
  // number.
  int Collide();
  // Closest solid box along the ray (of unit or any non-zero direction), or -1.
  int Raycast(const glm::vec3& origin, const glm::vec3& direction, float length);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace rk
