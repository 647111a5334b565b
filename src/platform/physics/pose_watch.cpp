// Which transforms moved since the last sync. A ray syncs the poses of what moved before it is cast; in a
// lane runner each component moves its object and then casts, so a full scan of every watched entry per ray
// would cost in proportion to the whole world rather than to the one object that moved.
#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/bullet_world.h"

namespace rk {

int32_t PhysicsWorld::Impl::WatchTransform(Transform& t) {
  if (t.watchList() == &moved) return t.watchTag();
  if (t.watchList()) return -1;  // another world's
  int32_t r;
  if (free_watch_records.empty()) {
    r = static_cast<int32_t>(watch_records.size());
    watch_records.emplace_back();
  } else {
    r = free_watch_records.back();
    free_watch_records.pop_back();
  }
  watch_records[static_cast<size_t>(r)].transform = &t;
  // Changes from before are not listed: its entries start unsynced (queued when they join the lists).
  t.SetWatch(&moved, r);
  return r;
}

void PhysicsWorld::Impl::ReleaseIfUnused(int32_t r) {
  WatchRecord& rec = watch_records[static_cast<size_t>(r)];
  if (!rec.colliders.empty() || rec.body) return;
  std::erase(moved, rec.transform);
  rec.transform->SetWatch(nullptr, -1);
  rec.transform = nullptr;
  free_watch_records.push_back(r);
}

void PhysicsWorld::Impl::Watch(ColliderProxy& p) {
  p.watch = WatchTransform(*p.transform);
  if (p.watch < 0)
    ++unwatched;
  else
    watch_records[static_cast<size_t>(p.watch)].colliders.push_back(&p);
}

void PhysicsWorld::Impl::Unwatch(ColliderProxy& p) {
  if (p.watch < 0) {
    --unwatched;
    return;
  }
  std::erase(watch_records[static_cast<size_t>(p.watch)].colliders, &p);
  ReleaseIfUnused(p.watch);
  p.watch = -1;
}

void PhysicsWorld::Impl::Watch(BodyProxy& b) {
  b.watch = WatchTransform(*b.transform);
  if (b.watch < 0)
    ++unwatched;
  else
    watch_records[static_cast<size_t>(b.watch)].body = &b;
}

void PhysicsWorld::Impl::Unwatch(BodyProxy& b) {
  if (b.watch < 0) {
    --unwatched;
    return;
  }
  watch_records[static_cast<size_t>(b.watch)].body = nullptr;
  ReleaseIfUnused(b.watch);
  b.watch = -1;
}

void PhysicsWorld::Impl::EndWatches() {
  for (WatchRecord& rec : watch_records)
    if (rec.transform) rec.transform->SetWatch(nullptr, -1);
  watch_records.clear();
  moved.clear();
}

void PhysicsWorld::Impl::ForgetMoved() {
  for (Transform* t : moved) t->Unlist();
  moved.clear();
}

void PhysicsWorld::Impl::CollectTouched(bool changed_fields) {
  moved_standalone.clear();
  if (unwatched > 0) {
    for (size_t i = 0; i < standalone.size(); ++i) moved_standalone.push_back(static_cast<int32_t>(i));
    return;
  }
  for (const Transform* t : moved)
    for (const ColliderProxy* p : watch_records[static_cast<size_t>(t->watchTag())].colliders)
      if (p->standalone_index >= 0) moved_standalone.push_back(p->standalone_index);
  for (const ColliderProxy* p : resync)
    if (p->standalone_index >= 0) moved_standalone.push_back(p->standalone_index);
  if (changed_fields)
    for (const ColliderProxy* p : changed)
      if (p->standalone_index >= 0) moved_standalone.push_back(p->standalone_index);
  std::sort(moved_standalone.begin(), moved_standalone.end());
  moved_standalone.erase(std::unique(moved_standalone.begin(), moved_standalone.end()),
                         moved_standalone.end());
}

void PhysicsWorld::Impl::SyncMoved() {
  moved_standalone.clear();
  moved_bodies.clear();
  for (Transform* t : moved) {
    t->Unlist();
    const WatchRecord& rec = watch_records[static_cast<size_t>(t->watchTag())];
    for (const ColliderProxy* p : rec.colliders)
      if (p->standalone_index >= 0) moved_standalone.push_back(p->standalone_index);
    if (rec.body && rec.body->index >= 0) moved_bodies.push_back(rec.body->index);
  }
  moved.clear();
  // Bullet is told in the order of the watched lists, as by a full scan: the order in which bounds change
  // decides the order of the broadphase's pairs, and so of the solver's work.
  if (moved_standalone.size() > 1) std::sort(moved_standalone.begin(), moved_standalone.end());
  if (moved_bodies.size() > 1) std::sort(moved_bodies.begin(), moved_bodies.end());
  stats.poseChecks += moved_standalone.size() + moved_bodies.size();
  for (const int32_t i : moved_standalone) {
    const WatchedCollider& w = standalone[static_cast<size_t>(i)];
    if (w.transform->version() != w.synced) SyncStandalonePose(*w.proxy);
  }
  for (const int32_t i : moved_bodies) {
    const WatchedBody& w = bodies[static_cast<size_t>(i)];
    if (w.transform->version() != w.synced && !w.proxy->dirty) SyncBodyPose(*w.proxy);
  }
}

}  // namespace rk
