// Contact callbacks: which pairs of colliders touch after a step, what changed since the last step, and the
// delivery of OnTriggerEnter / OnTriggerExit / OnCollisionEnter.
//
// Callbacks may destroy, deactivate or move objects and disable colliders while events are being delivered.
// So events are collected first and delivered after, each one re-validated against the live records just
// before it goes out; records are found again by slot and id, never held across a callback. A collider that
// goes away in the middle ends its pairs at once, delivering the exits still pending for it.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"

namespace rk {
namespace {

OwnerKind KindOf(const btCollisionObject* o) { return static_cast<OwnerKind>(o->getUserIndex()); }

// The collider behind one side of a contact point (a body's compound child by its index).
ColliderProxy* Resolve(const btCollisionObject* o, int child_index) {
  switch (KindOf(o)) {
    case OwnerKind::Collider:
      return static_cast<ColliderProxy*>(o->getUserPointer());
    case OwnerKind::Body: {
      const auto& kids = static_cast<BodyProxy*>(o->getUserPointer())->children;
      if (child_index >= 0 && static_cast<size_t>(child_index) < kids.size())
        return kids[static_cast<size_t>(child_index)];
      return kids.size() == 1 ? kids[0] : nullptr;
    }
    case OwnerKind::None:
      break;
  }
  return nullptr;
}

bool Simulated(const ColliderProxy& p) { return p.body && !p.body->kinematic; }

glm::vec3 VelocityAtStepStart(const ColliderProxy& p) {
  if (!p.body) return glm::vec3(0.0f);
  if (p.body->kinematic) return ToGlm(p.body->body->getLinearVelocity());
  return p.body->start_velocity;
}

bool Involves(uint64_t key, uint32_t id) { return KeyLo(key) == id || KeyHi(key) == id; }

}  // namespace

// ----- The narrow-phase filter -----

bool ContactDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const OwnerKind ka = KindOf(a), kb = KindOf(b);
  if (ka == OwnerKind::None || kb == OwnerKind::None) return btCollisionDispatcher::needsCollision(a, b);
  bool active[2], trigger[2], simulated[2];
  const Transform* transform[2];
  const btCollisionObject* objects[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    if (KindOf(objects[i]) == OwnerKind::Collider) {
      const auto* p = static_cast<const ColliderProxy*>(objects[i]->getUserPointer());
      active[i] = p->active;
      trigger[i] = p->trigger;
      simulated[i] = false;
      transform[i] = p->transform;
    } else {
      const auto* body = static_cast<const BodyProxy*>(objects[i]->getUserPointer());
      active[i] = body->active;
      trigger[i] = false;
      simulated[i] = !body->kinematic;
      transform[i] = body->transform;
    }
  }
  if (!active[0] || !active[1]) return false;
  // Pairs found under older layer settings linger in the broadphase: check the filters again.
  const btBroadphaseProxy* pa = a->getBroadphaseHandle();
  const btBroadphaseProxy* pb = b->getBroadphaseHandle();
  if (!pa || !pb || !(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
      !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask))
    return false;
  if (!trigger[0] && !trigger[1] && !simulated[0] && !simulated[1]) return false;
  return !Related(transform[0], transform[1]);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto interacts = [](const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (KindOf(o)) {
      case OwnerKind::Collider:
        return static_cast<const ColliderProxy*>(o->getUserPointer())->trigger;
      case OwnerKind::Body:
        return !static_cast<const BodyProxy*>(o->getUserPointer())->kinematic;
      case OwnerKind::None:
        break;
    }
    return true;
  };
  return interacts(a) || interacts(b);
}

// ----- After a step -----

void PhysicsWorld::Impl::GatherContacts() {
  candidates.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // A pair that is no longer processed keeps its last manifold: ignore it.
    if (!dispatcher.needsCollision(a, b)) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderProxy* ca = Resolve(a, pt.m_index0);
      ColliderProxy* cb = Resolve(b, pt.m_index1);
      if (!ca || !cb || ca == cb || !ca->active || !cb->active) continue;
      const bool trigger = ca->trigger || cb->trigger;
      const float distance = pt.getDistance();
      // Manifolds keep points at a small positive distance; a trigger counts only real overlap.
      if (trigger && distance > 0.0f) continue;
      if (!trigger && !Simulated(*ca) && !Simulated(*cb)) continue;
      const bool a_is_lo = ca->id < cb->id;
      const glm::vec3 normal_to_a = ToGlm(pt.m_normalWorldOnB);
      ContactCandidate c;
      c.key = PairKey(ca->id, cb->id);
      c.lo_slot = a_is_lo ? ca->slot : cb->slot;
      c.hi_slot = a_is_lo ? cb->slot : ca->slot;
      c.kind = trigger ? PairKind::Trigger : PairKind::Collision;
      c.distance = distance;
      c.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
      c.normal_to_lo = a_is_lo ? normal_to_a : -normal_to_a;
      candidates.push_back(c);
    }
  }
  // One candidate per pair: the deepest point.
  std::sort(candidates.begin(), candidates.end(), [](const ContactCandidate& x, const ContactCandidate& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  candidates.erase(
      std::unique(candidates.begin(), candidates.end(),
                  [](const ContactCandidate& x, const ContactCandidate& y) { return x.key == y.key; }),
      candidates.end());
}

// Compares this step's contacts with last step's pairs and queues the changes into the top frame: exits,
// then enters, then collision enters, each in pair order. A solid contact begins at overlap and lasts while
// Bullet keeps any point for it, so resting contact does not flicker.
void PhysicsWorld::Impl::DiffAndQueue() {
  std::vector<PendingEvent>& out = frames[static_cast<size_t>(depth - 1)];
  next_pairs.clear();
  size_t i = 0, j = 0;
  auto ended = [&](const PairRecord& r) {
    if (r.kind != PairKind::Trigger || !(r.lo_entered || r.hi_entered)) return;
    PendingEvent e;
    e.type = PendingEvent::Type::Exit;
    e.key = r.key;
    e.lo_slot = r.lo_slot;
    e.hi_slot = r.hi_slot;
    e.lo_side = r.lo_entered;
    e.hi_side = r.hi_entered;
    out.push_back(e);
  };
  auto began = [&](const ContactCandidate& c) {
    if (c.kind == PairKind::Collision && c.distance > 0.0f) return;
    PairRecord r;
    r.key = c.key;
    r.lo_slot = c.lo_slot;
    r.hi_slot = c.hi_slot;
    r.kind = c.kind;
    next_pairs.push_back(r);
  };
  while (i < pairs.size() || j < candidates.size()) {
    if (j == candidates.size() || (i < pairs.size() && pairs[i].key < candidates[j].key)) {
      ended(pairs[i++]);
    } else if (i == pairs.size() || candidates[j].key < pairs[i].key) {
      began(candidates[j++]);
    } else if (pairs[i].kind == candidates[j].kind) {
      next_pairs.push_back(pairs[i++]);
      ++j;
    } else {
      ended(pairs[i++]);
      began(candidates[j++]);
    }
  }
  // Enters and collisions for the pairs that began, in pair order after the exits.
  for (const PairRecord& r : next_pairs) {
    if (r.kind != PairKind::Trigger || r.lo_entered || r.hi_entered) continue;
    const auto c = std::lower_bound(candidates.begin(), candidates.end(), r.key,
                                    [](const ContactCandidate& x, uint64_t k) { return x.key < k; });
    if (c == candidates.end() || c->key != r.key) continue;
    const auto old = std::lower_bound(pairs.begin(), pairs.end(), r.key,
                                      [](const PairRecord& x, uint64_t k) { return x.key < k; });
    if (old != pairs.end() && old->key == r.key && old->kind == r.kind) continue;
    PendingEvent e;
    e.type = PendingEvent::Type::Enter;
    e.key = r.key;
    e.lo_slot = r.lo_slot;
    e.hi_slot = r.hi_slot;
    out.push_back(e);
  }
  for (const PairRecord& r : next_pairs) {
    if (r.kind != PairKind::Collision) continue;
    const auto old = std::lower_bound(pairs.begin(), pairs.end(), r.key,
                                      [](const PairRecord& x, uint64_t k) { return x.key < k; });
    if (old != pairs.end() && old->key == r.key && old->kind == r.kind) continue;
    const auto c = std::lower_bound(candidates.begin(), candidates.end(), r.key,
                                    [](const ContactCandidate& x, uint64_t k) { return x.key < k; });
    PendingEvent e;
    e.type = PendingEvent::Type::Collide;
    e.key = r.key;
    e.lo_slot = r.lo_slot;
    e.hi_slot = r.hi_slot;
    e.distance = c->distance;
    e.point = c->point;
    e.normal_to_lo = c->normal_to_lo;
    if (ColliderProxy* lo = Lookup(r.lo_slot, KeyLo(r.key))) e.velocity_lo = VelocityAtStepStart(*lo);
    if (ColliderProxy* hi = Lookup(r.hi_slot, KeyHi(r.key))) e.velocity_hi = VelocityAtStepStart(*hi);
    out.push_back(e);
  }
  pairs.swap(next_pairs);
}

// ----- Delivery -----

int PhysicsWorld::Impl::PushFrame() {
  if (static_cast<size_t>(depth) == frames.size()) frames.emplace_back();
  frames[static_cast<size_t>(depth)].clear();
  return depth++;
}

void PhysicsWorld::Impl::DispatchFrame(int level) {
  const auto l = static_cast<size_t>(level);
  for (size_t i = 0; i < frames[l].size(); ++i) {
    if (frames[l][i].done) continue;
    frames[l][i].done = true;
    const PendingEvent e = frames[l][i];
    Deliver(e);
  }
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& e) {
  const uint32_t lo_id = KeyLo(e.key), hi_id = KeyHi(e.key);
  ColliderProxy* lo = Lookup(e.lo_slot, lo_id);
  ColliderProxy* hi = Lookup(e.hi_slot, hi_id);
  if (!lo || !hi) return;
  switch (e.type) {
    case PendingEvent::Type::Exit:
      if (e.lo_side) lo->object->SendTriggerExit(*hi->collider);
      if (!e.hi_side) return;
      lo = Lookup(e.lo_slot, lo_id);
      hi = Lookup(e.hi_slot, hi_id);
      if (lo && hi) hi->object->SendTriggerExit(*lo->collider);
      return;
    case PendingEvent::Type::Enter:
      for (int side = 0; side < 2; ++side) {
        // The pair must still be inside: a callback of the first side may have ended it.
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key,
                                         [](const PairRecord& x, uint64_t k) { return x.key < k; });
        if (it == pairs.end() || it->key != e.key) return;
        lo = Lookup(e.lo_slot, lo_id);
        hi = Lookup(e.hi_slot, hi_id);
        if (!lo || !hi || !lo->active || !hi->active) return;
        bool& entered = side == 0 ? it->lo_entered : it->hi_entered;
        if (entered) continue;
        entered = true;
        if (side == 0)
          lo->object->SendTriggerEnter(*hi->collider);
        else
          hi->object->SendTriggerEnter(*lo->collider);
      }
      return;
    case PendingEvent::Type::Collide:
      for (int side = 0; side < 2; ++side) {
        lo = Lookup(e.lo_slot, lo_id);
        hi = Lookup(e.hi_slot, hi_id);
        if (!lo || !hi || !lo->active || !hi->active) return;
        ColliderProxy& self = side == 0 ? *lo : *hi;
        ColliderProxy& other = side == 0 ? *hi : *lo;
        Collision c;
        c.collider = other.collider;
        c.gameObject = other.object;
        c.rigidbody = other.body ? other.body->rb : nullptr;
        c.thisCollider = self.collider;
        c.relativeVelocity = side == 0 ? e.velocity_hi - e.velocity_lo : e.velocity_lo - e.velocity_hi;
        c.point = e.point;
        c.normal = side == 0 ? e.normal_to_lo : -e.normal_to_lo;
        c.separation = e.distance;
        self.object->SendCollisionEnter(c);
      }
      return;
  }
}

// The collider `p` has just gone inactive: every pair it is in ends now, with the exits its partners are
// owed, including exits already queued further out and not yet delivered.
void PhysicsWorld::Impl::RemovePairsOf(ColliderProxy& p) {
  const int level = PushFrame();
  const auto l = static_cast<size_t>(level);
  for (size_t outer = 0; outer < l; ++outer) {
    for (PendingEvent& e : frames[outer]) {
      if (e.done || !Involves(e.key, p.id)) continue;
      e.done = true;
      if (e.type == PendingEvent::Type::Exit) {
        frames[l].push_back(e);
        frames[l].back().done = false;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const PairRecord& r = pairs[i];
    if (!Involves(r.key, p.id)) {
      pairs[kept++] = r;
      continue;
    }
    if (r.kind != PairKind::Trigger || !(r.lo_entered || r.hi_entered)) continue;
    PendingEvent e;
    e.type = PendingEvent::Type::Exit;
    e.key = r.key;
    e.lo_slot = r.lo_slot;
    e.hi_slot = r.hi_slot;
    e.lo_side = r.lo_entered;
    e.hi_side = r.hi_entered;
    frames[l].push_back(e);
  }
  pairs.resize(kept);
  DispatchFrame(level);
  PopFrame();
}

}  // namespace rk
