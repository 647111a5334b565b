/*
 * Runs a fixed set of unrotated kinematic Bullet boxes through bare collision detection and ray
 * casts. An entry's position in the constructor's lists becomes its object's user index, which
 * ties contacts and ray hits back to the trigger flags and half extents. SetPosition writes only
 * the pose; Bullet's bounds follow in the next Collide, so a ray cast in between picks candidates
 * by the old bounds and tests them at the new poses. Collide turns contacts into a sorted list of
 * pair keys and compares it with the list of the call before.
 */
#include "platform/physics/bullet_reference_scene.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/physics/ray_shapes.h"

namespace rk {
namespace {

constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The closest solid box along a ray: the broadphase's own traversal, and the exact slab test per candidate
// (the work the physics world does per candidate, without its records).
struct ClosestBox : btBroadphaseRayCallback {
  // `dir` must be unit length, so that hit parameters are distances comparable with m_lambda_max.
  glm::vec3 origin{0.0f}, dir{0.0f};
  const std::vector<glm::vec3>* half_extents = nullptr;
  int best = -1;

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & kSolidGroup)) return true;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int i = o->getUserIndex();
    const btTransform& pose = o->getWorldTransform();
    const btMatrix3x3& b = pose.getBasis();
    // Bullet keeps rows, glm columns: column j is the box's local axis j in world space.
    const glm::mat3 axes(b[0][0], b[1][0], b[2][0], b[0][1], b[1][1], b[2][1], b[0][2], b[1][2], b[2][2]);
    float t;
    glm::vec3 normal;
    if (!RayOrientedBox(origin, dir, Glm(pose.getOrigin()), axes, (*half_extents)[static_cast<size_t>(i)], t,
                        normal))
      return true;
    if (t > m_lambda_max) return true;
    best = i;
    // Later candidates must now be at least this near; at an equal distance the last one visited
    // wins.
    m_lambda_max = t;
    return true;
  }
};

}  // namespace

struct BulletReferenceScene::State {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  // Holds raw pointers to the three members above, so it is declared after them and destroyed
  // before them.
  std::unique_ptr<btCollisionWorld> world;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<bool> triggers;
  std::vector<glm::vec3> half_extents;
  // Sorted keys of touching pairs, from the latest Collide and the one before.
  std::vector<uint64_t> pairs, previous;
};

// `triggers` needs an entry for each element of `sizes`; it is indexed unchecked.
BulletReferenceScene::BulletReferenceScene(const PhysicsOptions& options, const std::vector<glm::vec3>& sizes,
                                           const std::vector<bool>& triggers)
    : s_(std::make_unique<State>()) {
  const float h = options.worldHalfExtent;
  if (options.broadphase == Broadphase::AxisSweep)
    s_->broadphase = std::make_unique<btAxisSweep3>(btVector3(-h, -h, -h), btVector3(h, h, h),
                                                    static_cast<unsigned short>(options.maxObjects));
  else
    s_->broadphase = std::make_unique<btDbvtBroadphase>();
  s_->world = std::make_unique<btCollisionWorld>(&s_->dispatcher, s_->broadphase.get(), &s_->config);
  s_->triggers = triggers;
  for (const glm::vec3& size : sizes) s_->half_extents.push_back(size * 0.5f);
  for (size_t i = 0; i < sizes.size(); ++i) {
    // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
    s_->shapes.push_back(std::make_unique<btBoxShape>(Bt(sizes[i] * 0.5f)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s_->shapes.back().get());
    o->setUserIndex(static_cast<int>(i));
    // Bullet skips pairs in which both objects are inactive, so the boxes are kept from falling
    // asleep.
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                         (triggers[i] ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Solid boxes only meet triggers; triggers meet everything.
    if (triggers[i])
      s_->world->addCollisionObject(o.get(), kTriggerGroup, kSolidGroup | kTriggerGroup);
    else
      s_->world->addCollisionObject(o.get(), kSolidGroup, kTriggerGroup);
    s_->objects.push_back(std::move(o));
  }
  s_->pairs.reserve(1024);
  s_->previous.reserve(1024);
}

BulletReferenceScene::~BulletReferenceScene() {
  // The objects are freed before the world, which would otherwise still point to them during its
  // own teardown.
  for (auto& o : s_->objects) s_->world->removeCollisionObject(o.get());
}

void BulletReferenceScene::SetPosition(int index, const glm::vec3& p) {
  s_->objects[static_cast<size_t>(index)]->getWorldTransform().setOrigin(Bt(p));
}

int BulletReferenceScene::Collide() {
  s_->world->performDiscreteCollisionDetection();
  // Reuses both buffers; on the first call `previous` is empty, so every touching pair counts as
  // begun.
  std::swap(s_->pairs, s_->previous);
  s_->pairs.clear();
  const int n = s_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = s_->dispatcher.getManifoldByIndexInternal(i);
    const auto a = static_cast<uint32_t>(m->getBody0()->getUserIndex());
    const auto b = static_cast<uint32_t>(m->getBody1()->getUserIndex());
    if (!s_->triggers[a] && !s_->triggers[b]) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      // Manifolds also keep points that are close but still apart (positive distance). One
      // touching point is enough, and stopping there adds the pair once.
      if (m->getContactPoint(j).getDistance() <= 0.0f) {
        // The lower index goes in the high half, so 7 meeting 3 and 3 meeting 7 both give (3 <<
        // 32) | 7.
        s_->pairs.push_back(a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a);
        break;
      }
    }
  }
  std::sort(s_->pairs.begin(), s_->pairs.end());
  // Pairs in one list and not the other began or ended.
  int changes = 0;
  size_t i = 0, j = 0;
  // Merges the two sorted lists: {A, C} now against {A, B} before passes over A, then counts B as
  // ended and C as begun, giving 2.
  while (i < s_->pairs.size() || j < s_->previous.size()) {
    if (j == s_->previous.size() || (i < s_->pairs.size() && s_->pairs[i] < s_->previous[j])) {
      ++changes;
      ++i;
    } else if (i == s_->pairs.size() || s_->previous[j] < s_->pairs[i]) {
      ++changes;
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  return changes;
}

int BulletReferenceScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length) {
  ClosestBox q;
  q.origin = origin;
  q.dir = glm::normalize(direction);
  q.half_extents = &s_->half_extents;
  for (int i = 0; i < 3; ++i) {
    // Avoids dividing by zero on an axis the ray does not move along. Direction (0, 0, -2) gives a
    // z inverse of -1 and signs 0, 0, 1.
    q.m_rayDirectionInverse[i] = q.dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / q.dir[i];
    q.m_signs[i] = q.m_rayDirectionInverse[i] < 0.0f;
  }
  q.m_lambda_max = length;
  s_->broadphase->rayTest(Bt(origin), Bt(origin + q.dir * length), q);
  return q.best;
}

}  // namespace rk
