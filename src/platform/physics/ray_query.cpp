// Ray casts. Bullet's broadphase finds the candidates along the ray; each box or sphere is then met
// exactly, in its own frame. This is cheaper than Bullet's general convex ray test, sees colliders by the
// same rules as contacts (enabled, active, on a wanted layer), and leaves out shapes that contain the origin.
// A closest-hit ray walks the broadphase's bounding-volume tree itself, nearer branches first, and skips
// every branch that begins beyond the best hit so far; it finds the hit Bullet's own walk would.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/ray_shapes.h"

namespace rk {
namespace {

// How far an unbounded ray reaches, m.
constexpr float kFarthestRay = 1.0e6f;

int Depth(const btDbvtNode* n) {
  int d = 0;
  for (; n->parent; n = n->parent) ++d;
  return d;
}

// True when Bullet's own walk of a tree (a stack: children[0] pushed first, so children[1]'s branch is
// walked first) reaches leaf `a` after leaf `b`, or tree set `a_set` after `b_set` (set 0, then set 1).
bool WalkedLater(int a_set, const btDbvtNode* a, int b_set, const btDbvtNode* b) {
  if (a_set != b_set) return a_set > b_set;
  int da = Depth(a), db = Depth(b);
  for (; da > db; --da) a = a->parent;
  for (; db > da; --db) b = b->parent;
  if (a == b) return false;  // one is an ancestor of the other: cannot be two leaves
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  return a == a->parent->childs[0];
}

struct RayQuery : btBroadphaseRayCallback {
  glm::vec3 origin, dir;
  uint32_t mask;
  bool hit_triggers;
  std::vector<RaycastHit>* all = nullptr;
  ColliderProxy* best = nullptr;
  float best_t = 0.0f;
  glm::vec3 best_normal{0.0f};
  // While walking a tree ourselves: the leaf being met, and the best hit's leaf. Among hits at the same
  // distance the one Bullet's own walk would have met last wins, as it would through Bullet's rayTest.
  int set = 0, best_set = 0;
  const btDbvtNode* leaf = nullptr;
  const btDbvtNode* best_leaf = nullptr;

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (static_cast<OwnerKind>(o->getUserIndex())) {
      case OwnerKind::Collider:
        Test(*static_cast<ColliderProxy*>(o->getUserPointer()));
        break;
      case OwnerKind::Body: {
        const auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
        if (body->active)
          for (ColliderProxy* child : body->children) Test(*child);
        break;
      }
      case OwnerKind::None:
        break;
    }
    return true;
  }

  void Test(ColliderProxy& p) {
    if (!p.active) return;
    if (!(mask & (1u << (p.object->layer & 31)))) return;
    if (!hit_triggers && p.collider->isTrigger) return;
    float t;
    glm::vec3 normal;
    if (p.is_box) {
      if (!RayOrientedBox(origin, dir, p.world_center, p.world_axes, p.half_extents, t, normal)) return;
      if (t > m_lambda_max) return;
    } else {
      if (!RaySphere(origin, dir, p.world_center, p.world_radius, t)) return;
      if (t > m_lambda_max) return;
      normal = glm::normalize(origin + dir * t - p.world_center);
    }
    if (all) {
      all->push_back(MakeHit(p, t, normal));
      return;
    }
    if (leaf && best && t == m_lambda_max && best_leaf != leaf &&
        !WalkedLater(set, leaf, best_set, best_leaf))
      return;
    best = &p;
    best_leaf = leaf;
    best_set = set;
    best_t = t;
    best_normal = normal;
    m_lambda_max = t;  // nothing farther can be the closest
  }

  RaycastHit MakeHit(ColliderProxy& p, float t, const glm::vec3& normal) const {
    RaycastHit h;
    h.collider = p.collider;
    h.gameObject = p.object;
    h.transform = p.transform;
    h.rigidbody = p.body ? p.body->rb : nullptr;
    h.point = origin + dir * t;
    h.normal = normal;
    h.distance = t;
    return h;
  }
};

// How far beyond the best hit so far a branch may begin and still be walked, m: rounding in the node test
// must not leave out a shape at the same distance as the best.
float Slack(float best) { return 1e-3f + 1e-5f * best; }

bool Enters(const btDbvtNode* node, const RayQuery& q, const btVector3& origin, float lambda_max, float& t) {
  const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
  btScalar t_min = 1.0f;
  const bool hit = btRayAabb2(origin, q.m_rayDirectionInverse, q.m_signs, bounds, t_min, 0.0f, lambda_max);
  t = t_min;
  return hit;
}

// The closest hit through one tree: nearer branches first, leaving out those that begin beyond the best hit
// so far (a leaf's shapes are met exactly, which lowers q.m_lambda_max). Which nodes the ray enters is
// Bullet's own test, so every shape Bullet's walk would have met at the best distance is met here too.
void WalkClosest(const btDbvt& tree, int set, RayQuery& q, const btVector3& origin,
                 std::vector<std::pair<const btDbvtNode*, float>>& stack) {
  const float lambda_max = q.m_lambda_max;
  float t;
  if (!tree.m_root || !Enters(tree.m_root, q, origin, lambda_max, t)) return;
  stack.clear();
  stack.emplace_back(tree.m_root, t);
  while (!stack.empty()) {
    const auto [node, t_near] = stack.back();
    stack.pop_back();
    if (t_near > q.m_lambda_max + Slack(q.m_lambda_max)) continue;
    if (node->isleaf()) {
      q.set = set;
      q.leaf = node;
      q.process(static_cast<const btBroadphaseProxy*>(node->data));
      continue;
    }
    float t0, t1;
    const bool in0 = Enters(node->childs[0], q, origin, lambda_max, t0);
    const bool in1 = Enters(node->childs[1], q, origin, lambda_max, t1);
    // The nearer child goes on top.
    if (in0 && in1) {
      const bool first0 = t0 <= t1;
      stack.emplace_back(node->childs[first0 ? 1 : 0], first0 ? t1 : t0);
      stack.emplace_back(node->childs[first0 ? 0 : 1], first0 ? t0 : t1);
    } else if (in0) {
      stack.emplace_back(node->childs[0], t0);
    } else if (in1) {
      stack.emplace_back(node->childs[1], t1);
    }
  }
  q.leaf = nullptr;
}

}  // namespace

bool PhysicsWorld::Impl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                 int layer_mask, RaycastHit* hit, std::vector<RaycastHit>* all) {
  const float length = glm::length(direction);
  const bool finite =
      std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) && std::isfinite(length);
  if (!finite || !(length > 1e-12f) || !(max_distance >= 0.0f)) return false;
  Sync(false);

  RayQuery q;
  q.origin = origin;
  q.dir = direction / length;
  const float reach = std::min(max_distance, kFarthestRay);
  q.mask = static_cast<uint32_t>(layer_mask);
  q.hit_triggers = queries_hit_triggers;
  q.all = all;
  for (int i = 0; i < 3; ++i) {
    q.m_rayDirectionInverse[i] = q.dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / q.dir[i];
    q.m_signs[i] = q.m_rayDirectionInverse[i] < 0.0f;
  }
  q.m_lambda_max = reach;
  if (!all && ray_tree) {
    WalkClosest(ray_tree->m_sets[0], 0, q, ToBt(origin), ray_stack);
    WalkClosest(ray_tree->m_sets[1], 1, q, ToBt(origin), ray_stack);
  } else {
    broadphase->rayTest(ToBt(origin), ToBt(origin + q.dir * reach), q);
  }

  if (all) {
    std::sort(all->begin(), all->end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return !all->empty();
  }
  if (!q.best) return false;
  if (hit) *hit = q.MakeHit(*q.best, q.best_t, q.best_normal);
  return true;
}

}  // namespace rk
