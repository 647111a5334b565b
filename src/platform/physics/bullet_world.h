#pragma once
// Inside the physics world: the Bullet objects and the records that tie them to colliders and bodies.
// Included by the physics sources, and by platform code that must drive Bullet itself (vehicles); never by
// game code.
//
// Every collider has a ColliderProxy for as long as the component lives, enabled or not, so that pooled
// objects switching on and off cost no allocation. A collider that is not part of a body owns a Bullet
// collision object ("standalone"); a disabled one is parked: it keeps its Bullet object, filtered out of
// every pair and moved to a corner of the world. Solid colliders on an object with an enabled Rigidbody make
// that body's shape instead; a disabled body is parked in the same way.
//
// Bounds: Bullet would recompute every object's bounds each step; here only what moved is updated (in the
// sync before a step or a query, and after the step for simulated bodies).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rk {

class Collider;
class GameObject;
class Transform;
struct BodyProxy;

// What a Bullet collision object's user index says it belongs to (its user pointer is the record).
enum class OwnerKind : int { None = 0, Collider = 1, Body = 2 };

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
// Bullet keeps rows, glm columns.
inline glm::mat3 ToGlm(const btMatrix3x3& m) {
  return {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]};
}

inline constexpr uint32_t kNeverSynced = 0xFFFFFFFFu;

struct ColliderProxy {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  uint32_t id = 0;    // unique for the world's lifetime: contact pairs are keyed on it
  int32_t slot = -1;  // index in Impl::slots
  bool is_box = true;

  std::unique_ptr<btConvexInternalShape> shape;  // btBoxShape or btSphereShape, sized in world units
  btCollisionObject standalone;                  // used while not part of a body

  bool active = false;            // enabled on an active object: takes part in contacts and queries
  bool in_bullet = false;         // `standalone` was added to the Bullet world (parked or not)
  int32_t standalone_index = -1;  // in Impl::standalone while an unparked standalone object
  BodyProxy* body = nullptr;      // the body whose compound holds this collider, or null
  int32_t watch = -1;             // its transform's record in Impl::watch_records, or -1 (not watched)
  bool placement_dirty = false;   // queued in Impl::placement_dirty
  bool fields_changed = false;    // queued in Impl::changed: its component's settings changed
  bool resync_queued = false;     // queued in Impl::resync: its pose is due without a move
  bool bad_pose_logged = false;

  // What Bullet was last given.
  int layer = 0;
  bool trigger = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  glm::vec3 scale{1.0f};

  // World pose of the shape, for ray casts.
  glm::vec3 world_center{0.0f};
  glm::mat3 world_axes{1.0f};  // columns: the shape's local x, y, z in world space
  glm::vec3 half_extents{0.5f};
  float world_radius = 0.5f;
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  PhysicsWorld::Impl* world = nullptr;

  // The shape: a lone collider's own shape (Bullet's compound shapes allocate on every contact), or a
  // compound of several. The body sits at the lone shape's centre, `offset` from the object's origin in its
  // own frame.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;  // in compound child order
  bool uses_compound = true;
  btVector3 offset{0, 0, 0};
  btTransform BodyPose(const btTransform& object_pose) const {
    return btTransform(object_pose.getBasis(), object_pose.getOrigin() + object_pose.getBasis() * offset);
  }
  btTransform ObjectPose(const btTransform& body_pose) const {
    return btTransform(body_pose.getBasis(), body_pose.getOrigin() - body_pose.getBasis() * offset);
  }

  bool active = false;
  bool in_bullet = false;
  bool dirty = false;  // queued in Impl::body_dirty: rebuild the compound and the mass properties
  int32_t index = -1;  // in Impl::bodies while active
  int32_t watch = -1;  // its transform's record in Impl::watch_records, or -1 (not watched)
  bool bad_pose_logged = false;

  // What Bullet was last given.
  glm::vec3 scale{1.0f};
  int layer = 0;
  bool kinematic = false;
  float mass = 1.0f;
  bool use_gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  glm::vec3 written_velocity{0.0f};
  glm::vec3 written_angular{0.0f};

  // At the start of the current step.
  glm::vec3 start_velocity{0.0f};
  btTransform start_pose = btTransform::getIdentity();

  bool simulated() const { return active && in_bullet && !kinematic; }
};

// A pair of colliders in contact, keyed by their ids (lower first).
enum class PairKind : uint8_t { Trigger, Collision };

inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
inline uint32_t KeyLo(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
inline uint32_t KeyHi(uint64_t key) { return static_cast<uint32_t>(key & 0xFFFFFFFFu); }

struct PairRecord {
  uint64_t key = 0;
  int32_t lo_slot = -1, hi_slot = -1;
  PairKind kind = PairKind::Trigger;
  bool lo_entered = false, hi_entered = false;  // OnTriggerEnter delivered to that side's object
};

struct ContactCandidate {
  uint64_t key = 0;
  int32_t lo_slot = -1, hi_slot = -1;
  PairKind kind = PairKind::Trigger;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal_to_lo{0.0f};
};

struct PendingEvent {
  enum class Type : uint8_t { Exit, Enter, Collide };
  Type type = Type::Enter;
  bool done = false;
  bool lo_side = false, hi_side = false;  // exits: which sides had entered
  uint64_t key = 0;
  int32_t lo_slot = -1, hi_slot = -1;
  // Collide only.
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal_to_lo{0.0f};
  glm::vec3 velocity_lo{0.0f}, velocity_hi{0.0f};
};

// Decides which broadphase pairs run the narrow phase: the pair rules of physics_world.h.
class ContactDispatcher : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Keeps broadphase pairs only where something can come of them: a trigger or a simulated body on one side.
// When that changes for an object (trigger flag, kinematic flag), it makes a trip to the parking corner and
// back so that its pairs are found again.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Sweep and prune for the pairs, with Bullet's bounding-volume tree beside it for rays. The tree's leaves
// are kept fatter than the shapes, ahead in the direction they move (PhysicsOptions::rayTreeLead), so a
// box moving with the road is re-inserted every few steps rather than every step.
class RoadSweep : public btAxisSweep3 {
 public:
  RoadSweep(const btVector3& lo, const btVector3& hi, unsigned short max_objects, float lead);
  btDbvtBroadphase* rayTree() { return m_raycastAccelerator; }
};

// Bounds are kept up to date by the sync, not recomputed for every object each step. Kinematic bodies keep
// the pose their velocity is derived from: Bullet looks for them among all collision objects, statics
// included; every body of this world (and any body added while not static) is on the list of non-static
// bodies, so that list is walked instead.
class SyncedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {}
  void saveKinematicState(btScalar step) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(step);
    }
  }
};

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsOptions& options);
  ~Impl();

  // ----- Bullet -----
  PhysicsOptions options;
  btDefaultCollisionConfiguration config;
  ContactDispatcher dispatcher{&config};
  PairFilter pair_filter;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<SyncedDynamicsWorld> world;
  btVector3 park_min, park_max;  // where parked objects wait, out of everyone's way
  // The bounding-volume tree that closest-hit rays walk themselves (skipping what lies beyond the best hit
  // so far), and the walk's stack.
  btDbvtBroadphase* ray_tree = nullptr;
  std::vector<std::pair<const btDbvtNode*, float>> ray_stack;  // node, distance where the ray enters it

  btDiscreteDynamicsWorld& bullet() { return *world; }

  // ----- Records -----
  std::vector<ColliderProxy*> slots;  // owning; null where free
  std::vector<int32_t> free_slots;
  uint32_t next_id = 1;
  // The transforms to watch, packed so that the check before every query stays cheap: unparked standalone
  // colliders and active bodies, each with the transform version Bullet last saw.
  struct WatchedCollider {
    const Transform* transform;
    uint32_t synced;
    ColliderProxy* proxy;
  };
  struct WatchedBody {
    const Transform* transform;
    uint32_t synced;
    BodyProxy* proxy;
  };
  std::vector<WatchedCollider> standalone;
  std::vector<WatchedBody> bodies;
  void ForceResync(ColliderProxy& p) {
    if (p.standalone_index < 0) return;
    standalone[static_cast<size_t>(p.standalone_index)].synced = kNeverSynced;
    QueueResync(p);
  }
  void QueueResync(ColliderProxy& p) {
    if (p.resync_queued) return;
    p.resync_queued = true;
    resync.push_back(&p);
  }
  uint32_t& Synced(BodyProxy& b) { return bodies[static_cast<size_t>(b.index)].synced; }
  // The transforms of this world's colliders and bodies put themselves on `moved` when they change
  // (Transform::SetWatch), so a sync visits what moved rather than every watched entry. Standalone
  // colliders made unsynced without a move (kNeverSynced) are queued on `resync`, bodies set
  // `bodies_unsynced`; a transform that another world already watches counts in `unwatched`, and while
  // there is one every sync looks at every standalone collider's pose.
  struct WatchRecord {
    Transform* transform = nullptr;  // null while free
    std::vector<ColliderProxy*> colliders;
    BodyProxy* body = nullptr;
  };
  std::vector<WatchRecord> watch_records;
  std::vector<int32_t> free_watch_records;
  std::vector<Transform*> moved;
  bool bodies_unsynced = false;
  int unwatched = 0;
  std::vector<ColliderProxy*> resync;
  // Colliders whose settings changed since the last step (NoteColliderChanged); a step polls only these,
  // and the bodies.
  std::vector<ColliderProxy*> changed;
  std::vector<int32_t> moved_standalone, moved_bodies;  // scratch of SyncMoved and Sync
  std::vector<BodyProxy*> all_bodies;                   // owning
  std::vector<ColliderProxy*> placement_dirty;
  std::vector<BodyProxy*> body_dirty;
  bool structure_dirty = false;
  bool full_logged = false;

  // ----- Settings -----
  uint32_t collides_with[32];  // bit j of row i: layers i and j collide
  bool filters_dirty = false;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool gravity_dirty = false;
  bool queries_hit_triggers = true;

  // ----- Contacts -----
  std::vector<PairRecord> pairs;  // sorted by key
  std::vector<PairRecord> next_pairs;
  std::vector<ContactCandidate> candidates;
  std::vector<std::vector<PendingEvent>> frames;  // one per nesting level of dispatch
  int depth = 0;

  PhysicsWorld::Stats stats;

  // ----- Lifecycle of components (physics_world.cpp) -----
  void ColliderEnabled(Collider& c);
  void ColliderDisabled(Collider& c);
  // Without `deliver_exits` its pairs end silently (the component is already half torn down).
  void ColliderDestroyed(Collider& c, bool deliver_exits);
  void RigidbodyEnabled(Rigidbody& rb);
  void RigidbodyDisabled(Rigidbody& rb);
  void RigidbodyDestroyed(Rigidbody& rb);
  void Adopt();
  void Step(float dt);
  ColliderProxy* Lookup(int32_t slot, uint32_t id) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
    ColliderProxy* p = slots[static_cast<size_t>(slot)];
    return p && p->id == id ? p : nullptr;
  }

  // ----- Which transforms moved (pose_watch.cpp) -----
  void Watch(ColliderProxy& p);
  void Unwatch(ColliderProxy& p);
  void Watch(BodyProxy& b);
  void Unwatch(BodyProxy& b);
  int32_t WatchTransform(Transform& t);
  void ReleaseIfUnused(int32_t record);
  // Syncs the poses of the entries whose transform moved, in the order a full scan would.
  void SyncMoved();
  // Into moved_standalone, in list order without repeats: the standalone colliders that moved, are queued
  // for a resync, or (with `changed_fields`) whose settings changed; every one while `unwatched`.
  void CollectTouched(bool changed_fields);
  // Takes every transform off `moved` (after a full scan has synced them all).
  void ForgetMoved();
  void EndWatches();

  // ----- Sync (proxy_sync.cpp) -----
  // Brings Bullet up to date: structure, then poses of moved transforms. `poll_fields` also reads the
  // components' fields (before a step; queries only need poses).
  void Sync(bool poll_fields);
  void ResolveStructure();
  void PlaceCollider(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void SyncStandalonePose(ColliderProxy& p);
  void SyncBodyPose(BodyProxy& b);
  void PollCollider(ColliderProxy& p);
  void PollBody(BodyProxy& b);
  void ApplyForces(BodyProxy& b);
  void WriteBack(BodyProxy& b);
  void Unpark(ColliderProxy& p);
  void Park(ColliderProxy& p);
  void ParkBody(BodyProxy& b);
  bool HasRoom(const GameObject& o);
  void Refilter(ColliderProxy& p);
  void SetStandaloneTrigger(ColliderProxy& p, bool trigger);
  void ApplyBodySettings(BodyProxy& b);
  void UpdateChildCaches(BodyProxy& b);
  void MarkPlacementDirty(ColliderProxy& p);
  void MarkBodyDirty(BodyProxy& b);
  int FilterGroup(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int FilterMask(int layer) const { return static_cast<int>(collides_with[layer & 31]); }

  // ----- Contacts (contact_events.cpp) -----
  void GatherContacts();
  void DiffAndQueue();
  void DispatchFrame(int level);
  void Deliver(const PendingEvent& e);
  void RemovePairsOf(ColliderProxy& p);
  int PushFrame();
  void PopFrame() { --depth; }

  // ----- Queries (ray_query.cpp) -----
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, int layer_mask,
               RaycastHit* hit, std::vector<RaycastHit>* all);
};

// Component internals that the world reads and writes.
struct PhysicsWorldAccess {
  static ColliderProxy*& proxy(Collider& c) { return c.proxy_; }
  static bool is_box(const Collider& c) { return c.shape_ == Collider::Shape::Box; }
  static BodyProxy*& proxy(Rigidbody& rb) { return rb.proxy_; }
  // The Bullet body behind an enabled Rigidbody once the world has synced it (for code that drives Bullet
  // itself, such as a vehicle's ray caster and its actions), or null.
  static btRigidBody* bullet_body(Rigidbody& rb);
  // Takes the accumulated forces (N, m/s², m/s) and clears them.
  static void TakeForces(Rigidbody& rb, glm::vec3& force, glm::vec3& acceleration,
                         glm::vec3& velocity_change);
  static void DropForces(Rigidbody& rb);
};

// ----- Pieces shared by the sync sources (proxy_sync.cpp) -----

// True when one transform is the other or an ancestor of it: such colliders never meet.
bool Related(const Transform* a, const Transform* b);
// The world pose of a transform, without scale.
btTransform PoseOf(const Transform& t);
bool Finite(const btVector3& v);
bool Finite(const btTransform& t);
// False, logged once through `logged`, for a pose that must not reach Bullet.
bool Usable(const btTransform& pose, const GameObject& o, bool& logged);
inline glm::vec3 BoxSize(const ColliderProxy& p) { return static_cast<const BoxCollider*>(p.collider)->size; }
inline float SphereRadius(const ColliderProxy& p) {
  return static_cast<const SphereCollider*>(p.collider)->radius;
}
// Sizes the Bullet shape from the proxy's size, radius and scale.
void ResizeShape(ColliderProxy& p);
// Reads the component's centre and size or radius into the proxy; true when the size changed.
bool ReadShapeFields(ColliderProxy& p);

}  // namespace rk
