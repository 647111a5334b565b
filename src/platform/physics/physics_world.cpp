/*
 * Owns the Bullet world and the records that link colliders and rigid bodies to it. Components
 * coming and going create, mark dirty or remove these records, and a sync brings the marked
 * changes over to Bullet. A step syncs, applies forces, simulates, writes the results back, then
 * compares contacts with the last step and delivers the callbacks. The public PhysicsWorld methods
 * forward to Impl, and the world constructed last is the current one.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"

namespace rk {
namespace {

PhysicsWorld* g_current = nullptr;

// Room for the pending events of a few nested dispatches before any vector has to grow.
constexpr int kReservedFrames = 4;
// Starting capacities, not limits: the vectors still grow past them.
constexpr size_t kReservedEntries = 2048;  // colliders (standalone, moved, contact candidates)
constexpr size_t kReservedBodies = 512;    // rigid bodies
constexpr size_t kReservedEvents = 64;

}  // namespace

// ----- The Bullet world -----

RoadSweep::RoadSweep(const btVector3& lo, const btVector3& hi, unsigned short max_objects, float lead)
    : btAxisSweep3(lo, hi, max_objects) {
  if (m_raycastAccelerator) m_raycastAccelerator->m_prediction = lead;
}

PhysicsWorld::Impl::Impl(const PhysicsOptions& o) : options(o) {
  const float h = std::max(o.worldHalfExtent, 16.0f);
  const btVector3 lo(-h, -h, -h), hi(h, h, h);
  if (o.broadphase == Broadphase::AxisSweep) {
    // The clamp keeps the count within the unsigned short passed below: 70000 becomes 65534, where
    // a bare cast would wrap it to 4464. The value used is stored back in options.
    options.maxObjects = std::clamp(o.maxObjects, 16, 65534);
    broadphase =
        std::make_unique<RoadSweep>(lo, hi, static_cast<unsigned short>(options.maxObjects),
                                    std::isfinite(o.rayTreeLead) ? std::max(o.rayTreeLead, 0.0f) : 0.0f);
  } else {
    broadphase = std::make_unique<btDbvtBroadphase>();
  }
  ray_tree = o.broadphase == Broadphase::AxisSweep ? static_cast<RoadSweep*>(broadphase.get())->rayTree()
                                                   : static_cast<btDbvtBroadphase*>(broadphase.get());
  ray_stack.reserve(256);
  // Room for a busy scene's colliders and bodies from the start: a frame that has more of them active,
  // moved or touching than any frame before does not allocate.
  standalone.reserve(kReservedEntries);
  bodies.reserve(kReservedBodies);
  moved.reserve(kReservedEntries);
  moved_standalone.reserve(kReservedEntries);
  resync.reserve(kReservedEntries);
  changed.reserve(kReservedEntries);
  moved_bodies.reserve(kReservedBodies);
  candidates.reserve(kReservedEntries);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
  world = std::make_unique<SyncedDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
  world->setGravity(ToBt(gravity));
  world->setForceUpdateAllAabbs(false);
  // A small box just inside the upper corner of the bounds: with the smallest h, 16, it spans 14
  // to 14.5 on each axis.
  park_min = btVector3(h - 2.0f, h - 2.0f, h - 2.0f);
  park_max = btVector3(h - 1.5f, h - 1.5f, h - 1.5f);
  // Word a holds one bit for each layer it collides with. All bits set means that no pair is
  // ignored at the start.
  std::fill(std::begin(collides_with), std::end(collides_with), 0xFFFFFFFFu);
  frames.resize(kReservedFrames);
  for (auto& f : frames) f.reserve(kReservedEvents);
  pairs.reserve(kReservedEvents);
  next_pairs.reserve(kReservedEvents);
  candidates.reserve(kReservedEvents);
}

PhysicsWorld::Impl::~Impl() {
  EndWatches();
  // Bullet's world still reads its objects while it is torn down: take ours out first.
  for (BodyProxy* b : all_bodies) {
    if (b->in_bullet) world->removeRigidBody(b->body.get());
    // The component can outlive the world. With its pointer cleared, its later disable or destroy
    // finds no record instead of a freed one.
    if (b->rb) PhysicsWorldAccess::proxy(*b->rb) = nullptr;
    delete b;
  }
  for (ColliderProxy* p : slots) {
    // Slots of destroyed colliders stay in the vector as null until they are reused.
    if (!p) continue;
    if (p->in_bullet) world->removeCollisionObject(&p->standalone);
    if (p->collider) PhysicsWorldAccess::proxy(*p->collider) = nullptr;
    delete p;
  }
  // Ends the Bullet world while the dispatcher, broadphase, solver and configuration it points to
  // still exist.
  world.reset();
}

// Picks up components that were enabled before this world existed. A collider and a body on one
// object may come in either order: ColliderEnabled looks for the Rigidbody component, and
// RigidbodyEnabled marks the colliders that already have a record.
void PhysicsWorld::Impl::Adopt() {
  if (!Engine::has_current()) return;
  for (GameObject* o : Engine::current().objects()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* col = dynamic_cast<Collider*>(c.get())) ColliderEnabled(*col);
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) RigidbodyEnabled(*rb);
    }
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  Sync(true);
  int simulated_bodies = 0;
  for (auto& w : bodies) {
    BodyProxy* b = w.proxy;
    if (!b->simulated()) continue;
    ++simulated_bodies;
    ApplyForces(*b);
    // Read after the forces and before the solver runs, since a collision reports the velocity the
    // bodies had before the contact changed it.
    b->start_velocity = ToGlm(b->body->getLinearVelocity());
    b->start_pose = b->body->getWorldTransform();
  }
  // Zero substeps makes Bullet take a single step of dt. With nothing to simulate, contacts are
  // still detected, so triggers keep working for colliders moved by code.
  if (simulated_bodies > 0)
    world->stepSimulation(dt, 0, dt);
  else
    world->performDiscreteCollisionDetection();
  for (auto& w : bodies)
    if (w.proxy->simulated()) WriteBack(*w.proxy);
  ++stats.steps;

  GatherContacts();
  // The frame must be pushed first, because DiffAndQueue writes into the top one. A callback that
  // disables a collider pushes its own frame above this and pops it before delivery goes on here.
  const int level = PushFrame();
  DiffAndQueue();
  DispatchFrame(level);
  PopFrame();
}

// ----- Components coming and going -----

void PhysicsWorld::Impl::ColliderEnabled(Collider& c) {
  // A reference to the component's own pointer, so that assigning it below attaches the new
  // record. Enabling again later finds that record and reuses it.
  ColliderProxy*& slot_ref = PhysicsWorldAccess::proxy(c);
  if (slot_ref && slot_ref->world != this) return;  // belongs to another world
  if (!slot_ref) {
    auto* p = new ColliderProxy();
    p->collider = &c;
    p->object = &c.gameObject();
    p->transform = &c.transform();
    p->world = this;
    // Slots are reused but ids count on. An event queued for id 17 in slot 3 therefore does not
    // reach a newer collider, say id 41, that has taken over slot 3.
    p->id = next_id++;
    p->is_box = PhysicsWorldAccess::is_box(c);
    if (free_slots.empty()) {
      p->slot = static_cast<int32_t>(slots.size());
      slots.push_back(p);
    } else {
      p->slot = free_slots.back();
      free_slots.pop_back();
      slots[static_cast<size_t>(p->slot)] = p;
    }
    // Bullet takes half extents, so the shapes start as a box of side 1 and a sphere of diameter
    // 1.
    if (p->is_box)
      p->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    else
      p->shape = std::make_unique<btSphereShape>(0.5f);
    p->standalone.setCollisionShape(p->shape.get());
    p->standalone.setUserIndex(static_cast<int>(OwnerKind::Collider));
    p->standalone.setUserPointer(p);
    p->standalone.setActivationState(DISABLE_DEACTIVATION);
    p->standalone.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    Watch(*p);
    slot_ref = p;
  }
  ColliderProxy& p = *slot_ref;
  if (p.active) return;
  p.active = true;
  ++stats.colliders;
  // On an object with a Rigidbody, or while a body still holds this collider, placement waits for
  // the sync. A collider on its own is placed at once.
  if (c.gameObject().GetComponent<Rigidbody>() || p.body)
    MarkPlacementDirty(p);
  else
    PlaceCollider(p);
}

void PhysicsWorld::Impl::ColliderDisabled(Collider& c) {
  ColliderProxy* p = PhysicsWorldAccess::proxy(c);
  if (!p || p->world != this || !p->active) return;
  // Goes inactive before any callback runs: delivery skips enters and collisions for inactive
  // colliders, and a nested disable returns at the check above.
  p->active = false;
  --stats.colliders;
  if (p->standalone_index >= 0) Park(*p);
  if (p->body) MarkPlacementDirty(*p);
  // Comes last because it runs game callbacks, which should find the collider already inactive and
  // parked.
  RemovePairsOf(*p);
}

void PhysicsWorld::Impl::ColliderDestroyed(Collider& c, bool deliver_exits) {
  ColliderProxy* p = PhysicsWorldAccess::proxy(c);
  if (!p || p->world != this) return;
  if (p->active) {
    if (deliver_exits) {
      ColliderDisabled(c);
    } else {
      p->active = false;
      --stats.colliders;
      // The quiet way: the pairs are dropped and no exits are sent. Events still queued for this
      // collider lapse, as their lookup by slot and id no longer finds it.
      std::erase_if(pairs,
                    [id = p->id](const PairRecord& r) { return KeyLo(r.key) == id || KeyHi(r.key) == id; });
    }
  }
  if (p->standalone_index >= 0) Park(*p);
  if (BodyProxy* b = p->body) {
    auto& kids = b->children;
    kids.erase(std::remove(kids.begin(), kids.end(), p), kids.end());
    p->body = nullptr;
    // The body may be using this collider's shape: it must let go of it now.
    if (b->active) {
      // Rebuilt now, not marked for the next sync, since the shape is freed together with the
      // record at the end of this method.
      RebuildBody(*b);
    } else {
      // An inactive body is only emptied and pointed back at its own compound; the dirty mark
      // leaves the rebuild for later. Children go from the end, so none has to change its index.
      btCompoundShape& compound = *b->compound;
      while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
      b->body->setCollisionShape(&compound);
      MarkBodyDirty(*b);
    }
  }
  // These lists hold raw pointers, so an entry left behind would be read after the delete.
  std::erase(placement_dirty, p);
  std::erase(changed, p);
  std::erase(resync, p);
  Unwatch(*p);
  if (p->in_bullet) world->removeCollisionObject(&p->standalone);
  slots[static_cast<size_t>(p->slot)] = nullptr;
  free_slots.push_back(p->slot);
  PhysicsWorldAccess::proxy(c) = nullptr;
  delete p;
}

void PhysicsWorld::Impl::RigidbodyEnabled(Rigidbody& rb) {
  BodyProxy*& ref = PhysicsWorldAccess::proxy(rb);
  if (ref && ref->world != this) return;
  if (!ref) {
    auto* b = new BodyProxy();
    b->rb = &rb;
    b->object = &rb.gameObject();
    b->transform = &rb.transform();
    b->world = this;
    b->compound = std::make_unique<btCompoundShape>(false);
    // The mass starts above zero because Bullet treats a body of mass 0 as static. There is no
    // motion state, so poses are copied to and from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(static_cast<int>(OwnerKind::Body));
    b->body->setUserPointer(b);
    b->body->setActivationState(DISABLE_DEACTIVATION);
    // Keeps Bullet from writing the world's gravity into the body when it is added or when that
    // gravity changes.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    all_bodies.push_back(b);
    Watch(*b);
    ref = b;
  }
  BodyProxy& b = *ref;
  if (b.active) return;
  b.active = true;
  ++stats.bodies;
  // index is the body's position in bodies, which lets RigidbodyDisabled remove it without a
  // search.
  b.index = static_cast<int32_t>(bodies.size());
  bodies.push_back({b.transform, kNeverSynced, &b});
  bodies_unsynced = true;
  b.written_velocity = rb.velocity;
  b.written_angular = rb.angularVelocity;
  b.body->setLinearVelocity(ToBt(rb.velocity));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity));
  MarkBodyDirty(b);
  // The object's colliders join the body.
  for (const auto& comp : b.object->components())
    if (auto* col = dynamic_cast<Collider*>(comp.get()))
      if (ColliderProxy* p = PhysicsWorldAccess::proxy(*col); p && p->world == this && p->active)
        MarkPlacementDirty(*p);
}

void PhysicsWorld::Impl::RigidbodyDisabled(Rigidbody& rb) {
  BodyProxy* b = PhysicsWorldAccess::proxy(rb);
  if (!b || b->world != this || !b->active) return;
  b->active = false;
  --stats.bodies;
  ParkBody(*b);
  const auto i = static_cast<size_t>(b->index);
  // Removes by moving the last entry into the gap: of A, B, C, disabling A leaves C, B, and C's
  // index becomes 0. If the body is itself the last, it is copied onto itself, so its index may be
  // reset only afterwards.
  bodies[i] = bodies.back();
  bodies[i].proxy->index = b->index;
  bodies.pop_back();
  b->index = -1;
  // Its colliders go on by themselves.
  for (ColliderProxy* p : b->children) MarkPlacementDirty(*p);
}

void PhysicsWorld::Impl::RigidbodyDestroyed(Rigidbody& rb) {
  BodyProxy* b = PhysicsWorldAccess::proxy(rb);
  if (!b || b->world != this) return;
  // Disabling first takes the body out of bodies while its index is still valid.
  if (b->active) RigidbodyDisabled(rb);
  if (b->in_bullet) world->removeRigidBody(b->body.get());
  for (ColliderProxy* p : b->children) {
    // Let go before the body is deleted, so that placing the collider later does not follow a
    // dangling pointer.
    p->body = nullptr;
    MarkPlacementDirty(*p);
  }
  b->children.clear();
  std::erase(body_dirty, b);
  std::erase(all_bodies, b);
  Unwatch(*b);
  PhysicsWorldAccess::proxy(rb) = nullptr;
  delete b;
}

btRigidBody* PhysicsWorldAccess::bullet_body(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  // Null for a disabled body, and also for an enabled one that has not been added to Bullet yet.
  return b && b->active && b->in_bullet ? b->body.get() : nullptr;
}

void PhysicsWorldAccess::DropForces(Rigidbody& rb) {
  const glm::vec3 zero(0.0f);
  if (rb.pending_force_ != zero || rb.pending_acceleration_ != zero || rb.pending_velocity_change_ != zero)
    rb.pending_force_ = rb.pending_acceleration_ = rb.pending_velocity_change_ = zero;
}

// Hands the pending amounts over and clears them, so that each push is applied once.
void PhysicsWorldAccess::TakeForces(Rigidbody& rb, glm::vec3& force, glm::vec3& acceleration,
                                    glm::vec3& velocity_change) {
  force = rb.pending_force_;
  acceleration = rb.pending_acceleration_;
  velocity_change = rb.pending_velocity_change_;
  rb.pending_force_ = rb.pending_acceleration_ = rb.pending_velocity_change_ = glm::vec3(0.0f);
}

// ----- The system -----

PhysicsWorld::PhysicsWorld(const PhysicsOptions& options) : impl_(std::make_unique<Impl>(options)) {
  // The newest world takes over even if an older one is still alive.
  g_current = this;
  impl_->Adopt();
}

PhysicsWorld::~PhysicsWorld() {
  // Destroying an older world leaves a newer current one in place. Destroying the current one does
  // not bring an older one back.
  if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return g_current; }

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->gravity = g;
  // Only noted here, together with a flag that the stored value has changed.
  impl_->gravity_dirty = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Layers outside 0 to 31 are ignored; shifting a 32-bit value by 32 or more would be undefined.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t* m = impl_->collides_with;
  if (ignore) {
    // Both words change, so the order of the layers does not matter: ignoring 3 and 5 clears bit 5
    // in word 3 and bit 3 in word 5.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  impl_->filters_dirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->collides_with[a] & (1u << b)) == 0;
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queries_hit_triggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queries_hit_triggers = hit; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                           int layer_mask, RaycastHit* hit) {
  return impl_->Raycast(origin, direction, max_distance, layer_mask, hit, nullptr);
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                             int layer_mask, std::vector<RaycastHit>& hits) {
  hits.clear();
  impl_->Raycast(origin, direction, max_distance, layer_mask, nullptr, &hits);
  return static_cast<int>(hits.size());
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s = impl_->stats;
  // Pairs and queued are counted at the time of the call; the other figures are kept up to date as
  // things happen.
  s.pairs = static_cast<int>(impl_->pairs.size());
  s.queued = static_cast<int>(impl_->changed.size() + impl_->resync.size());
  return s;
}

}  // namespace rk
