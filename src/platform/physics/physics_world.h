#pragma once
// The physics system: a Bullet world behind a small interface. The host creates one and installs it with
// engine.AddSystem(&world); while it exists it is the current world, which colliders, rigid bodies and the
// Physics queries use. Colliders enabled before it was created are picked up at construction.
//
// Each fixed step, after FixedUpdate, it brings Bullet up to date with the transforms that code moved,
// simulates the non-kinematic bodies, writes their poses back to their transforms, then delivers contact
// callbacks in this order: trigger exits, trigger enters, collision enters, each sorted by the colliders'
// creation order.
//
// Trigger rule: any pair of colliders where at least one is a trigger reports enter and exit to both
// objects, whether or not either has a rigid body (so code-moved objects with plain colliders meet trigger
// volumes). Collision enter is reported for solid contacts where at least one side is a non-kinematic body,
// once when the contact begins. Colliders never meet colliders of their own object, of its ancestors or of
// its descendants.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/physics/raycast_hit.h"

namespace rk {

enum class Broadphase {
  AxisSweep,  // sweep and prune inside a fixed world box: the cheapest for many moving objects
  Dbvt,       // dynamic bounding-volume tree: unbounded
};

struct PhysicsOptions {
  Broadphase broadphase = Broadphase::AxisSweep;
  // Half the edge of the world box, m (sweep and prune only). Objects outside it still collide, slowly.
  float worldHalfExtent = 8192.0f;
  // Most colliders and bodies at once (sweep and prune only; at most 65534).
  int maxObjects = 16384;
  // Sweep and prune only: how far ahead of a moving shape its leaf in the ray tree reaches, in multiples of
  // the shape's half size along each axis it moves on. A shape re-enters the tree only when it leaves its
  // leaf, so a lead of 1 re-inserts a 4 m car moving 1 m a step every other step instead of every step;
  // rays meet slightly more candidates (each is then tested exactly, so hits do not change). Measured on
  // 200 moving boxes with 150 rays (bench/physics_bench): 0 -> 1 took the frame from about 200 to 120 us.
  float rayTreeLead = 1.0f;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(const PhysicsOptions& options = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The most recently created world that still exists, or null.
  static PhysicsWorld* current();

  void FixedStep(float dt) override;

  // ----- Settings -----
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool queriesHitTriggers() const;
  void setQueriesHitTriggers(bool hit);

  // ----- Queries (Physics:: forwards here) -----
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
               RaycastHit* hit);
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 std::vector<RaycastHit>& hits);
  void SyncTransforms();

  // Counters for tests and diagnostics.
  struct Stats {
    int colliders = 0;       // enabled colliders
    int bodies = 0;          // enabled rigid bodies
    int pairs = 0;           // trigger pairs inside and solid contacts in progress
    uint64_t poseSyncs = 0;  // shapes moved into Bullet because their transform changed, since creation
    // Shapes whose transform was checked for a change, since creation: each step and each ray checks the
    // colliders that moved or changed since the last sync; a step also checks every rigid body.
    uint64_t poseChecks = 0;
    // Colliders whose settings (isTrigger, center, size, radius, layer) were read again because they
    // changed, since creation; a body's own colliders are read with the body and not counted here.
    uint64_t fieldReads = 0;
    int queued = 0;  // colliders waiting for the next sync to read their settings or send their pose
    uint64_t steps = 0;
  };
  Stats stats() const;

  // The Bullet side, for the physics sources and for platform code that drives Bullet itself (vehicles):
  // see bullet_world.h.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rk
