// The any-hit ray: a walk of the ray tree that ends at the first shape met. Which nodes the ray enters,
// which colliders count and the exact shape tests are those of the closest-hit ray (ray_query.cpp); the
// closest-hit walk only ever leaves out branches beyond a hit it already has, so both agree on whether
// there is a hit.
#include "platform/physics/ray_any.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_shapes.h"

namespace rk {
namespace {

// How far an unbounded ray reaches, m (as the closest-hit ray).
constexpr float kFarthestRay = 1.0e6f;

struct AnyRay {
  glm::vec3 origin, dir;
  btVector3 bt_origin;
  btVector3 inverse;
  unsigned signs[3];
  uint32_t mask;
  bool hit_triggers;
  float reach;

  bool Meets(const ColliderProxy& p) const {
    if (!p.active) return false;
    if (!(mask & (1u << (p.object->layer & 31)))) return false;
    if (!hit_triggers && p.collider->isTrigger) return false;
    float t;
    if (p.is_box) {
      glm::vec3 normal;
      if (!RayOrientedBox(origin, dir, p.world_center, p.world_axes, p.half_extents, t, normal)) return false;
    } else if (!RaySphere(origin, dir, p.world_center, p.world_radius, t)) {
      return false;
    }
    return t <= reach;
  }

  // The collider of the leaf that the ray meets, or null.
  const ColliderProxy* MeetsLeaf(const btDbvtNode* leaf) const {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (static_cast<OwnerKind>(o->getUserIndex())) {
      case OwnerKind::Collider: {
        const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
        return Meets(*p) ? p : nullptr;
      }
      case OwnerKind::Body: {
        const auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
        if (body->active)
          for (const ColliderProxy* child : body->children)
            if (Meets(*child)) return child;
        return nullptr;
      }
      case OwnerKind::None:
        break;
    }
    return nullptr;
  }

  // The hinted collider, when it is where the walk would look for it (a standalone shape in the world, or
  // a shape of an active body in the world; a tree leaf always holds its shape's bounds) and the ray meets
  // it: the walk would then find a hit too.
  bool MeetsHinted(const ColliderProxy* p) const {
    if (!p) return false;
    if (p->body) {
      if (!p->body->active || !p->body->in_bullet) return false;
    } else if (!p->in_bullet || p->standalone_index < 0) {
      return false;
    }
    return Meets(*p);
  }

  // Whether the ray enters the node's box within reach, and at what distance.
  bool Enters(const btDbvtNode* node, float& t) const {
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    btScalar t_min = 1.0f;
    const bool hit = btRayAabb2(bt_origin, inverse, signs, bounds, t_min, 0.0f, reach);
    t = t_min;
    return hit;
  }

  // The first collider the ray meets in one tree, or null.
  const ColliderProxy* Walk(const btDbvt& tree,
                            std::vector<std::pair<const btDbvtNode*, float>>& stack) const {
    float t;
    if (!tree.m_root || !Enters(tree.m_root, t)) return nullptr;
    stack.clear();
    stack.emplace_back(tree.m_root, 0.0f);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back().first;
      stack.pop_back();
      if (node->isleaf()) {
        if (const ColliderProxy* p = MeetsLeaf(node)) return p;
        continue;
      }
      // The nearer child goes on top: a hit close ahead is the likeliest, and ends the walk.
      float t0, t1;
      const bool in0 = Enters(node->childs[0], t0), in1 = Enters(node->childs[1], t1);
      if (in0 && in1) {
        const bool first0 = t0 <= t1;
        stack.emplace_back(node->childs[first0 ? 1 : 0], 0.0f);
        stack.emplace_back(node->childs[first0 ? 0 : 1], 0.0f);
      } else if (in0) {
        stack.emplace_back(node->childs[0], 0.0f);
      } else if (in1) {
        stack.emplace_back(node->childs[1], 0.0f);
      }
    }
    return nullptr;
  }
};

}  // namespace

bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                RayHint* hint) {
  PhysicsWorld* world = PhysicsWorld::current();
  if (!world) return false;
  PhysicsWorld::Impl& w = world->impl();
  if (!w.ray_tree) return Physics::Raycast(origin, direction, maxDistance, layerMask);
  const float length = glm::length(direction);
  const bool finite =
      std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) && std::isfinite(length);
  if (!finite || !(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
  w.Sync(false);

  AnyRay r;
  r.origin = origin;
  r.dir = direction / length;
  r.bt_origin = ToBt(origin);
  for (int i = 0; i < 3; ++i) {
    r.inverse[i] = r.dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / r.dir[i];
    r.signs[i] = r.inverse[i] < 0.0f;
  }
  r.mask = static_cast<uint32_t>(layerMask);
  r.hit_triggers = w.queries_hit_triggers;
  r.reach = std::min(maxDistance, kFarthestRay);
  if (hint && r.MeetsHinted(w.Lookup(hint->slot, hint->id))) return true;
  const ColliderProxy* met = r.Walk(w.ray_tree->m_sets[0], w.ray_stack);
  if (!met) met = r.Walk(w.ray_tree->m_sets[1], w.ray_stack);
  if (hint && met) *hint = {met->slot, met->id};
  return met != nullptr;
}

}  // namespace rk
