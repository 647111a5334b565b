// Keeping Bullet in step with the components: where each collider belongs (standalone or in a body), the
// shapes' sizes and the poses of moved transforms. The bodies' side is body_sync.cpp.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/sphere_collider.h"

namespace rk {
namespace {

constexpr float kMinHalfExtent = 1e-4f;  // m: Bullet needs a non-degenerate shape

// Sizes from game code may be anything; Bullet needs finite, non-negative ones.
float Extent(float v) { return std::isfinite(v) ? std::abs(v) : 0.0f; }
float MaxAbs(const glm::vec3& v) { return std::max({Extent(v.x), Extent(v.y), Extent(v.z)}); }

void SetTriggerFlag(btCollisionObject& o, bool trigger) {
  int flags = o.getCollisionFlags();
  flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                  : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
}

}  // namespace

bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool Finite(const btTransform& t) {
  return Finite(t.getOrigin()) && Finite(t.getBasis()[0]) && Finite(t.getBasis()[1]) &&
         Finite(t.getBasis()[2]);
}

// A transform gone non-finite (a division by zero in game code) would poison Bullet's broadphase: the shape
// stays where it was, and the fault is logged once per collider or body.
bool Usable(const btTransform& pose, const GameObject& o, bool& logged) {
  if (Finite(pose)) return true;
  if (!logged) log::warn("physics: '" + o.name + "' has a non-finite pose; its shape stays where it was");
  logged = true;
  return false;
}

void ResizeShape(ColliderProxy& p) {
  if (p.is_box) {
    const glm::vec3 s = p.size * p.scale;
    p.half_extents =
        glm::max(glm::vec3(Extent(s.x), Extent(s.y), Extent(s.z)) * 0.5f, glm::vec3(kMinHalfExtent));
    *static_cast<btBoxShape*>(p.shape.get()) = btBoxShape(ToBt(p.half_extents));
  } else {
    p.world_radius = std::max(Extent(p.radius * MaxAbs(p.scale)), kMinHalfExtent);
    static_cast<btSphereShape*>(p.shape.get())->setUnscaledRadius(p.world_radius);
  }
}

bool ReadShapeFields(ColliderProxy& p) {
  p.center = p.collider->center;
  if (p.is_box) {
    const glm::vec3 size = BoxSize(p);
    if (size == p.size) return false;
    p.size = size;
  } else {
    const float radius = SphereRadius(p);
    if (radius == p.radius) return false;
    p.radius = radius;
  }
  return true;
}

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool Related(const Transform* a, const Transform* b) {
  for (const Transform* t = a; t; t = t->parent())
    if (t == b) return true;
  for (const Transform* t = b->parent(); t; t = t->parent())
    if (t == a) return true;
  return false;
}

void PhysicsWorld::Impl::MarkPlacementDirty(ColliderProxy& p) {
  structure_dirty = true;
  if (p.placement_dirty) return;
  p.placement_dirty = true;
  placement_dirty.push_back(&p);
}

void PhysicsWorld::Impl::MarkBodyDirty(BodyProxy& b) {
  structure_dirty = true;
  if (b.dirty) return;
  b.dirty = true;
  body_dirty.push_back(&b);
}

// ----- The whole sync -----

void PhysicsWorld::Impl::Sync(bool poll_fields) {
  // Before a ray, with nothing but moves to bring over: only what moved.
  if (!poll_fields && !gravity_dirty && !filters_dirty && !structure_dirty && !bodies_unsynced &&
      resync.empty() && unwatched == 0) {
    SyncMoved();
    return;
  }
  bodies_unsynced = false;
  if (gravity_dirty) {
    gravity_dirty = false;
    world->setGravity(ToBt(gravity));
    for (auto& w : bodies) ApplyBodySettings(*w.proxy);
  }
  if (filters_dirty) {
    filters_dirty = false;
    for (auto& w : standalone) Refilter(*w.proxy);
    for (auto& w : bodies) MarkBodyDirty(*w.proxy);
  }
  if (structure_dirty) ResolveStructure();

  // The standalone colliders that moved, changed or wait for a resync, in list order as a scan of every
  // one would meet them (the order of broadphase updates decides the order of the solver's work); the
  // others have nothing new. Polling leaves the list as it is.
  CollectTouched(poll_fields);
  stats.poseChecks += moved_standalone.size() + bodies.size();
  for (const int32_t i : moved_standalone) {
    ColliderProxy& p = *standalone[static_cast<size_t>(i)].proxy;
    if (poll_fields && p.fields_changed) {
      p.fields_changed = false;
      ++stats.fieldReads;
      PollCollider(p);
    }
    if (standalone[static_cast<size_t>(i)].transform->version() != standalone[static_cast<size_t>(i)].synced)
      SyncStandalonePose(p);
  }
  // Every queued resync was among them, and so was every change of a standalone collider; the changes of a
  // body's colliders are read by PollBody, and colliders out of the world read theirs when they come back.
  for (ColliderProxy* p : resync) p->resync_queued = false;
  resync.clear();
  if (poll_fields) {
    for (ColliderProxy* p : changed) p->fields_changed = false;
    changed.clear();
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (poll_fields) PollBody(*bodies[i].proxy);
    if (bodies[i].transform->version() != bodies[i].synced && !bodies[i].proxy->dirty)
      SyncBodyPose(*bodies[i].proxy);
  }
  // Field changes can move colliders between standalone and body; the ones that came out on their own are
  // queued for their first pose.
  if (structure_dirty) {
    ResolveStructure();
    CollectTouched(false);
    for (const int32_t i : moved_standalone)
      if (standalone[static_cast<size_t>(i)].transform->version() !=
          standalone[static_cast<size_t>(i)].synced)
        SyncStandalonePose(*standalone[static_cast<size_t>(i)].proxy);
    for (ColliderProxy* p : resync) p->resync_queued = false;
    resync.clear();
  }
  // Every moved entry has been looked at.
  ForgetMoved();
}

void PhysicsWorld::Impl::ResolveStructure() {
  structure_dirty = false;
  for (size_t i = 0; i < placement_dirty.size(); ++i) {
    ColliderProxy& p = *placement_dirty[i];
    p.placement_dirty = false;
    PlaceCollider(p);
  }
  placement_dirty.clear();
  for (size_t i = 0; i < body_dirty.size(); ++i) {
    BodyProxy& b = *body_dirty[i];
    b.dirty = false;
    if (b.active) RebuildBody(b);
  }
  body_dirty.clear();
}

// A collider belongs to its object's enabled body when it is solid, else it stands alone.
void PhysicsWorld::Impl::PlaceCollider(ColliderProxy& p) {
  BodyProxy* want = nullptr;
  if (p.active && !p.collider->isTrigger)
    if (Rigidbody* rb = p.object->GetComponent<Rigidbody>())
      if (BodyProxy* b = PhysicsWorldAccess::proxy(*rb); b && b->world == this && b->active) want = b;
  if (p.body != want) {
    if (p.body) {
      auto& kids = p.body->children;
      kids.erase(std::remove(kids.begin(), kids.end(), &p), kids.end());
      MarkBodyDirty(*p.body);
    }
    p.body = want;
    if (want) {
      want->children.push_back(&p);
      MarkBodyDirty(*want);
    }
  }
  if (p.active && !want) {
    if (p.standalone_index < 0) {
      Unpark(p);
    } else if (p.trigger != p.collider->isTrigger) {
      SetStandaloneTrigger(p, p.collider->isTrigger);
    }
  } else if (p.standalone_index >= 0) {
    Park(p);
  }
}

// ----- Standalone colliders -----

void PhysicsWorld::Impl::Unpark(ColliderProxy& p) {
  p.layer = p.object->layer;
  p.trigger = p.collider->isTrigger;
  p.scale = p.transform->lossyScale();
  ReadShapeFields(p);
  ResizeShape(p);
  SetTriggerFlag(p.standalone, p.trigger);
  if (!p.in_bullet) {
    if (!HasRoom(*p.object)) return;
    // It comes in from the corner; the pose sync puts it in place.
    p.standalone.setWorldTransform(btTransform(btQuaternion::getIdentity(), park_min));
    world->addCollisionObject(&p.standalone, FilterGroup(p.layer), FilterMask(p.layer));
    p.in_bullet = true;
  } else {
    btBroadphaseProxy* h = p.standalone.getBroadphaseHandle();
    h->m_collisionFilterGroup = FilterGroup(p.layer);
    h->m_collisionFilterMask = FilterMask(p.layer);
  }
  p.standalone_index = static_cast<int32_t>(standalone.size());
  standalone.push_back({p.transform, kNeverSynced, &p});
  QueueResync(p);
}

// Sweep and prune has a fixed number of handles; past it, new shapes stay out of the world (logged once).
bool PhysicsWorld::Impl::HasRoom(const GameObject& o) {
  if (options.broadphase != Broadphase::AxisSweep || world->getNumCollisionObjects() < options.maxObjects)
    return true;
  if (!full_logged)
    log::error("physics: more than " + std::to_string(options.maxObjects) + " shapes; '" + o.name +
               "' and any more are left out (raise PhysicsOptions::maxObjects)");
  full_logged = true;
  return false;
}

// Out of every pair and every ray: no pairs are accepted, and the move to the corner drops the old ones.
void PhysicsWorld::Impl::Park(ColliderProxy& p) {
  btBroadphaseProxy* h = p.standalone.getBroadphaseHandle();
  h->m_collisionFilterGroup = 0;
  h->m_collisionFilterMask = 0;
  broadphase->setAabb(h, park_min, park_max, &dispatcher);
  const auto i = static_cast<size_t>(p.standalone_index);
  standalone[i] = standalone.back();
  standalone[i].proxy->standalone_index = p.standalone_index;
  standalone.pop_back();
  p.standalone_index = -1;
}

// New filters only apply to pairs found from now on: a trip to the corner and back finds them again.
void PhysicsWorld::Impl::Refilter(ColliderProxy& p) {
  p.layer = p.object->layer;
  btBroadphaseProxy* h = p.standalone.getBroadphaseHandle();
  h->m_collisionFilterGroup = FilterGroup(p.layer);
  h->m_collisionFilterMask = FilterMask(p.layer);
  broadphase->setAabb(h, park_min, park_max, &dispatcher);
  ForceResync(p);
}

void PhysicsWorld::Impl::SetStandaloneTrigger(ColliderProxy& p, bool trigger) {
  p.trigger = trigger;
  SetTriggerFlag(p.standalone, trigger);
  // Which pairs it may have has changed (see PairFilter).
  broadphase->setAabb(p.standalone.getBroadphaseHandle(), park_min, park_max, &dispatcher);
  ForceResync(p);
}

void PhysicsWorld::Impl::PollCollider(ColliderProxy& p) {
  Collider& c = *p.collider;
  if (c.isTrigger != p.trigger) {
    if (p.object->GetComponent<Rigidbody>())
      MarkPlacementDirty(p);
    else
      SetStandaloneTrigger(p, c.isTrigger);
  }
  if (c.center != p.center) ForceResync(p);
  if (ReadShapeFields(p)) {
    ResizeShape(p);
    ForceResync(p);
  }
  if (p.object->layer != p.layer) Refilter(p);
}

void PhysicsWorld::Impl::SyncStandalonePose(ColliderProxy& p) {
  const Transform& t = *p.transform;
  const glm::vec3 scale = t.lossyScale();
  if (scale != p.scale) {
    p.scale = scale;
    ResizeShape(p);
  }
  const glm::quat rot = t.rotation();
  const glm::mat3 axes = glm::mat3_cast(rot);
  const glm::vec3 centre = t.position() + axes * (p.center * scale);
  const btTransform pose(ToBt(rot), ToBt(centre));
  standalone[static_cast<size_t>(p.standalone_index)].synced = t.version();
  if (!Usable(pose, *p.object, p.bad_pose_logged)) return;
  p.standalone.setWorldTransform(pose);
  world->updateSingleAabb(&p.standalone);
  p.world_center = centre;
  p.world_axes = axes;
  ++stats.poseSyncs;
}

}  // namespace rk
