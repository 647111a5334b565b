#pragma once
// Physics queries and settings for game code, on the current physics world. Without a world, rays hit
// nothing and settings read as their defaults.
//
// Ray casts see every enabled collider of an active object on a layer in `layerMask` (bit N = layer N),
// where their transforms are now: moves made earlier in the same frame count. A ray that starts inside a
// shape does not hit that shape. Trigger volumes are hit unless queriesHitTriggers is off.
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/physics/raycast_hit.h"

namespace rk {

struct Physics {
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The closest hit within maxDistance (m) along direction (any length but zero) from origin.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      int layerMask = AllLayers);
  // Every collider the ray meets, nearest first, into `hits` (cleared first). Returns the count.
  static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                        std::vector<RaycastHit>& hits);

  // Layers 0..31 all collide with each other until told otherwise. Ignoring a pair stops its contacts and
  // trigger events from the next step; rays are not affected.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static glm::vec3 gravity();  // m/s², default (0, -9.81, 0)
  static void setGravity(const glm::vec3& g);

  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);

  // Brings the physics world up to date with every transform now (ray casts do this themselves).
  static void SyncTransforms();
};

}  // namespace rk
