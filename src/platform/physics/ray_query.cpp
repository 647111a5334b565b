// Ray casts. Bullet's broadphase finds the candidates along the ray; each box or sphere is then met
// exactly, in its own frame. This is cheaper than Bullet's general convex ray test, sees colliders by the
// same rules as contacts (enabled, active, on a wanted layer), and leaves out shapes that contain the origin.
// A closest-hit ray walks the broadphase's bounding-volume tree itself, in Bullet's order, and skips every
// branch that begins beyond the best hit so far.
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

struct RayQuery : btBroadphaseRayCallback {
  glm::vec3 origin, dir;
  uint32_t mask;
  bool hit_triggers;
  std::vector<RaycastHit>* all = nullptr;
  ColliderProxy* best = nullptr;
  float best_t = 0.0f;
  glm::vec3 best_normal{0.0f};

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
    best = &p;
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

// The closest hit through one tree, in the order Bullet's own ray walk visits it (so that among hits at the
// same distance the same one wins), leaving out the branches that begin beyond the best hit so far. A leaf's
// shapes are met exactly, which lowers q.m_lambda_max.
void WalkClosest(const btDbvt& tree, RayQuery& q, const btVector3& origin,
                 std::vector<const btDbvtNode*>& stack) {
  if (!tree.m_root) return;
  const float lambda_max = q.m_lambda_max;
  stack.clear();
  stack.push_back(tree.m_root);
  btVector3 bounds[2];
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    bounds[0] = node->volume.Mins();
    bounds[1] = node->volume.Maxs();
    btScalar t_min = 1.0f;
    if (!btRayAabb2(origin, q.m_rayDirectionInverse, q.m_signs, bounds, t_min, 0.0f, lambda_max)) continue;
    if (t_min > q.m_lambda_max + Slack(q.m_lambda_max)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      q.process(static_cast<const btBroadphaseProxy*>(node->data));
    }
  }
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
    for (const btDbvt& tree : ray_tree->m_sets) WalkClosest(tree, q, ToBt(origin), ray_stack);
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
