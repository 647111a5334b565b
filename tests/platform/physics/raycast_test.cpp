#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "physics_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/ray_shapes.h"

namespace rk::testing {
namespace {

class RaycastTest : public PhysicsTest {
 protected:
  // Three 1 m boxes along +x on layers 0, 3 and 8, at x = 5, 10 and 15.
  void Row() {
    near_ = Box("near", {5, 0, 0}, glm::vec3(1.0f), false, 0);
    mid_ = Box("mid", {10, 0, 0}, glm::vec3(1.0f), false, 3);
    far_ = Box("far", {15, 0, 0}, glm::vec3(1.0f), false, 8);
  }
  // Name of the closest object hit from the origin along +x, or "" for no hit.
  std::string Along(int mask, float length = 100.0f) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, {1, 0, 0}, length, mask, hit)) return "";
    return hit.gameObject->name;
  }
  GameObject *near_ = nullptr, *mid_ = nullptr, *far_ = nullptr;
};

TEST_F(RaycastTest, TheLayerMaskSelectsTheObjectsLayers) {
  Row();
  struct Case {
    int mask;
    const char* expected;
  };
  const Case cases[] = {
      {Physics::AllLayers, "near"}, {1 << 0, "near"}, {1 << 3, "mid"}, {1 << 8, "far"},
      {(1 << 3) | (1 << 8), "mid"}, {1 << 5, ""},     {0, ""},         {~1, "mid"},
  };
  for (const Case& c : cases) EXPECT_EQ(Along(c.mask), c.expected) << "mask " << c.mask;
}

TEST_F(RaycastTest, LayerCollisionSettingsDoNotFilterRays) {
  Row();
  Physics::IgnoreLayerCollision(0, 3);
  Physics::IgnoreLayerCollision(0, 0);
  Step();
  EXPECT_EQ(Along(Physics::AllLayers), "near");
  EXPECT_EQ(Along(1 << 3), "mid");
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  Row();
  near_->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(Along(Physics::AllLayers), "mid");
  mid_->SetActive(false);
  EXPECT_EQ(Along(Physics::AllLayers), "far");
  // A parent switched off hides its children too.
  GameObject* parent = engine->CreateObject("parent");
  far_->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  EXPECT_EQ(Along(Physics::AllLayers), "");
  Step(3);
  EXPECT_EQ(Along(Physics::AllLayers), "") << "still off after steps";
  parent->SetActive(true);
  mid_->SetActive(true);
  near_->GetComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(Along(Physics::AllLayers), "near");
  engine->DestroyImmediate(near_);
  EXPECT_EQ(Along(Physics::AllLayers), "mid");
}

// Moves made by code earlier in the frame count, with no physics step in between.
class MoveThenCast : public Component {
 public:
  GameObject* target = nullptr;
  std::string seen;
  void Update() override {
    target->transform().setPosition({3, 0, 0});
    RaycastHit hit;
    seen = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5.0f, Physics::AllLayers, hit) ? hit.gameObject->name.str()
                                                                                 : "";
  }
};

TEST_F(RaycastTest, RaysSeeObjectsWhereCodeJustMovedThem) {
  GameObject* box = Box("box", {50, 0, 0});
  Step();
  GameObject* caster = engine->CreateObject("caster");
  auto* cast = caster->AddComponent<MoveThenCast>();
  cast->target = box;
  Step();
  EXPECT_EQ(cast->seen, "box");
  // Outside a frame too: move, then cast at once.
  box->transform().setPosition({0, 0, 40});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5.0f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
}

TEST_F(RaycastTest, TheHitGivesPointNormalAndDistance) {
  Row();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.25f, 0}, {2, 0, 0}, 10.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, near_);
  EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform, &near_->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(4.5f, 0.25f, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);

  // The length limits the ray; reaching exactly the face counts.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.49f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.5f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction, no ray";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, Physics::Infinity));
}

TEST_F(RaycastTest, TurnedScaledAndOffsetShapesAreHitWhereTheyAre) {
  // A 2 m box turned 45 degrees about y: the ray along +x meets its edge at 6 - sqrt(2).
  GameObject* diamond = Box("diamond", {6, 0, 0}, glm::vec3(2.0f));
  diamond->transform().setEulerAngles({0, 45, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 6.0f - glm::root_two<float>(), 1e-4f);
  const glm::vec3 n = glm::normalize(glm::vec3(-1, 0, -1));
  EXPECT_LT(std::min(glm::distance(hit.normal, n), glm::distance(hit.normal, glm::vec3(n.x, 0, -n.z))),
            1e-4f);

  // Scale 3 and an offset centre of (0, 0, 1) in local units: the box spans z 1.5..4.5 around x = -4.
  GameObject* slab = Box("slab", {-4, 0, 0});
  slab->transform().setLocalScale(glm::vec3(3.0f));
  slab->GetComponent<BoxCollider>()->center = {0, 0, 1};
  Step();  // field changes take effect at the step
  ASSERT_TRUE(Physics::Raycast({-4, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

  // A sphere of radius 0.5 under scale (1, 4, 1) takes radius 2.
  GameObject* ball = Ball("ball", {0, 0, -10});
  ball->transform().setLocalScale({1, 4, 1});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 20.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, ball);
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(RaycastTest, ARayStartingInsideAShapeDoesNotHitIt) {
  Row();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, mid_);
  Ball("shell", {10, 0, 0}, 3.0f);
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, far_);
}

TEST_F(RaycastTest, TriggersAreHitUnlessQueriesSkipThem) {
  Row();
  Box("gate", {2, 0, 0}, glm::vec3(1.0f), true);
  EXPECT_EQ(Along(Physics::AllLayers), "gate");
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(Along(Physics::AllLayers), "near");
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  Row();
  std::vector<RaycastHit> hits;
  EXPECT_EQ(Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 100.0f, Physics::AllLayers, hits), 3);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject, far_);
  EXPECT_EQ(hits[1].gameObject, mid_);
  EXPECT_EQ(hits[2].gameObject, near_);
  EXPECT_NEAR(hits[2].distance, 14.5f, 1e-4f);
  EXPECT_EQ(Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 10.0f, 1 << 3, hits), 1);
}

TEST_F(RaycastTest, BodiesAreHitThroughTheirColliders) {
  GameObject* truck = engine->CreateObject("truck");
  {
    Engine::BuildScope scope(*engine);
    truck->transform().setPosition({10, 0, 0});
    truck->AddComponent<BoxCollider>()->center = {-2, 0, 0};
    truck->AddComponent<Rigidbody>()->isKinematic = true;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, truck);
  EXPECT_EQ(hit.rigidbody, truck->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  truck->transform().setPosition({20, 0, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 17.5f, 1e-4f);
  // Turned a quarter about y, the collider centred 2 m behind the origin now lies 2 m towards +z.
  truck->GetComponent<BoxCollider>()->size = {4, 1, 1};
  truck->transform().setEulerAngles({0, 90, 0});
  Step();
  ASSERT_TRUE(Physics::Raycast({20, 0, 10}, {0, 0, -1}, 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f - 2.0f, 1e-4f);
  EXPECT_LT(glm::distance(hit.normal, glm::vec3(0, 0, 1)), 1e-4f);
  truck->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f));
  EXPECT_FALSE(Physics::Raycast({20, 0, 10}, {0, 0, -1}, 100.0f));
}

TEST_F(RaycastTest, TheCollidersOfAMultiShapeBodyAreHitEachWhereItIs) {
  GameObject* truck = engine->CreateObject("truck");
  BoxCollider* cab = nullptr;
  {
    Engine::BuildScope scope(*engine);
    truck->transform().setPosition({0, 0, 10});
    truck->transform().setEulerAngles({0, 90, 0});
    cab = truck->AddComponent<BoxCollider>();
    cab->center = {-3, 0, 0};
    truck->AddComponent<SphereCollider>()->center = {3, 0, 0};
    truck->AddComponent<Rigidbody>()->isKinematic = true;
  }
  // Local -x turns to world +z: the cab is at z = 13, the sphere at z = 7.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, cab);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, truck->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
}

TEST_F(RaycastTest, UnmovedTransformsAreNotSyncedAgain) {
  Row();
  Physics::SyncTransforms();
  const uint64_t before = world->stats().poseSyncs;
  for (int i = 0; i < 10; ++i) Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  Step(3);
  EXPECT_EQ(world->stats().poseSyncs, before);
  mid_->transform().setPosition({11, 0, 0});
  Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  EXPECT_EQ(world->stats().poseSyncs, before + 1);
}

}  // namespace
}  // namespace rk::testing

namespace rk::testing {
namespace {

// A road of 200 parked boxes and 20 kinematic trucks, then moves of a few: the sync before each ray looks
// at what moved (children of a moved parent included), not at the whole road.
TEST_F(RaycastTest, TheSyncBeforeARayLooksOnlyAtWhatMoved) {
  for (int i = 0; i < 200; ++i) Box("parked", {static_cast<float>(i) * 3.0f, 0, 50});
  GameObject* truck = nullptr;
  for (int i = 0; i < 20; ++i) {
    Engine::BuildScope scope(*engine);
    truck = engine->CreateObject("truck");
    truck->transform().setPosition({static_cast<float>(i) * 5.0f, 0, -50});
    truck->AddComponent<BoxCollider>();
    truck->AddComponent<Rigidbody>()->isKinematic = true;
  }
  GameObject* trailer = engine->CreateObject("trailer");
  GameObject* load = Box("load", {0, 0, 0});
  load->transform().SetParent(&trailer->transform());
  GameObject* mover = Box("mover", {0, 0, 80});
  Step();
  EXPECT_EQ(Along(Physics::AllLayers), "");

  const uint64_t checks = world->stats().poseChecks;
  mover->transform().setPosition({7, 0, 0});
  EXPECT_EQ(Along(Physics::AllLayers), "mover");
  trailer->transform().setPosition({3, 0, 0});
  EXPECT_EQ(Along(Physics::AllLayers), "load") << "a child moves with its parent";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Along(Physics::AllLayers), "load");
  EXPECT_LE(world->stats().poseChecks - checks, 3u) << "rays checked shapes that did not move";

  // A body's transform.
  truck->transform().setPosition({1.5f, 0, 0});
  EXPECT_EQ(Along(Physics::AllLayers), "truck");
  EXPECT_LE(world->stats().poseChecks - checks, 4u);
}

TEST_F(RaycastTest, MovesAreSeenAcrossTeardownAndANewWorld) {
  GameObject* a = Box("a", {0, 0, 30});
  GameObject* b = Box("b", {0, 0, 40});
  Step();
  // Moved, then gone before any ray: the list of moved transforms lets go of it.
  a->transform().setPosition({2, 0, 0});
  engine->DestroyImmediate(a);
  EXPECT_EQ(Along(Physics::AllLayers), "");
  b->transform().setPosition({4, 0, 0});
  EXPECT_EQ(Along(Physics::AllLayers), "b");

  // A new world adopts the colliders and watches their transforms from then on.
  b->transform().setPosition({0, 0, 40});
  engine->RemoveSystem(world.get());
  world.reset();
  world = std::make_unique<PhysicsWorld>();
  engine->AddSystem(world.get());
  EXPECT_EQ(Along(Physics::AllLayers), "");
  b->transform().setPosition({6, 0, 0});
  EXPECT_EQ(Along(Physics::AllLayers), "b");
  Step();
  b->transform().setPosition({0, 0, 40});
  EXPECT_EQ(Along(Physics::AllLayers), "");
}

// An object whose collider one world holds and whose body another does: the second cannot be told of its
// moves, and looks at every shape instead.
TEST_F(RaycastTest, ABodyWhoseTransformAnotherWorldWatchesIsStillSynced) {
  GameObject* shared = Box("shared", {0, 0, 30});
  Step();
  auto second = std::make_unique<PhysicsWorld>();
  Rigidbody* rb = shared->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  second->SyncTransforms();
  const uint64_t synced = second->stats().poseSyncs;
  shared->transform().setPosition({5, 0, 0});
  second->SyncTransforms();
  EXPECT_EQ(second->stats().poseSyncs, synced + 1);
  second->SyncTransforms();
  EXPECT_EQ(second->stats().poseSyncs, synced + 1);
  // The first world still sees it move.
  EXPECT_EQ(Along(Physics::AllLayers), "") << "the second world is the current one";
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers, &hit));
  EXPECT_EQ(hit.gameObject, shared);
  engine->DestroyImmediate(shared);
  second.reset();
}

}  // namespace
}  // namespace rk::testing

namespace rk::testing {
namespace {

// The closest hit, found by walking the tree and leaving out what lies beyond the best so far, is the
// nearest of all the hits along the ray, for shapes scattered, turned, moved and switched off, with either
// broadphase.
class ClosestHitTest : public PhysicsTest, public ::testing::WithParamInterface<Broadphase> {};

TEST_P(ClosestHitTest, IsTheNearestOfAllHits) {
  UseBroadphase(GetParam());
  ScatterRandom next(12345u);
  const std::vector<GameObject*> shapes = Scatter(300, next, [](int, GameObject*) {});
  Step();
  std::vector<RaycastHit> all;
  int hits = 0;
  for (int round = 0; round < 4; ++round) {
    for (int r = 0; r < 200; ++r) {
      const glm::vec3 origin(next(-70, 70), next(-3, 3), next(-9, 9));
      const glm::vec3 dir(next(-1, 1), next(-0.2f, 0.2f), next(-1, 1));
      const float length = next(1, 80);
      RaycastHit hit;
      const bool found = Physics::Raycast(origin, dir, length, Physics::AllLayers, hit);
      const int n = Physics::RaycastAll(origin, dir, length, Physics::AllLayers, all);
      ASSERT_EQ(found, n > 0) << "round " << round << " ray " << r;
      if (!found) continue;
      ++hits;
      EXPECT_EQ(hit.distance, all[0].distance) << "round " << round << " ray " << r;
    }
    // Move a third, switch some off, then cast again.
    for (size_t i = 0; i < shapes.size(); i += 3)
      shapes[i]->transform().setPosition(shapes[i]->transform().position() + glm::vec3(next(-3, 3), 0, 0));
    for (size_t i = 1; i < shapes.size(); i += 17) shapes[i]->SetActive(round % 2 == 0);
    Step();
  }
  EXPECT_GT(hits, 200) << "too few rays met anything to tell";
}

INSTANTIATE_TEST_SUITE_P(Broadphases, ClosestHitTest,
                         ::testing::Values(Broadphase::AxisSweep, Broadphase::Dbvt), BroadphaseName);

}  // namespace
}  // namespace rk::testing

namespace rk::testing {
namespace {

// Bullet's own walk of the broadphase with the exact test per candidate, keeping the last of the nearest:
// what a closest-hit ray found before it walked the tree itself.
struct BulletWalkNearest : btBroadphaseRayCallback {
  glm::vec3 origin{0.0f}, dir{0.0f};
  const Collider* best = nullptr;

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (static_cast<OwnerKind>(o->getUserIndex()) == OwnerKind::Collider) {
      Test(*static_cast<const ColliderProxy*>(o->getUserPointer()));
    } else if (static_cast<OwnerKind>(o->getUserIndex()) == OwnerKind::Body) {
      const auto* body = static_cast<const BodyProxy*>(o->getUserPointer());
      if (body->active)
        for (const ColliderProxy* child : body->children) Test(*child);
    }
    return true;
  }
  void Test(const ColliderProxy& p) {
    if (!p.active) return;
    float t;
    glm::vec3 normal;
    const bool hit =
        p.is_box ? RayOrientedBox(origin, dir, p.world_center, p.world_axes, p.half_extents, t, normal)
                 : RaySphere(origin, dir, p.world_center, p.world_radius, t);
    if (!hit || t > m_lambda_max) return;
    best = p.collider;
    m_lambda_max = t;
  }
};

// Shapes stacked on one another meet a ray at the same distance: the tree walk must pick the one Bullet's
// walk picked, so that a change of walk leaves the game's behaviour as it was.
TEST_F(RaycastTest, AmongHitsAtTheSameDistanceTheWinnerIsBulletsOwn) {
  for (int i = 0; i < 12; ++i)
    for (int copy = 0; copy < 5; ++copy) {
      GameObject* o = Box("stacked", {static_cast<float>(i) * 4.0f, 0, static_cast<float>(i % 3)});
      if (copy % 2 == 1) {
        Engine::BuildScope scope(*engine);
        o->AddComponent<Rigidbody>()->isKinematic = true;
      }
    }
  Step();
  int compared = 0;
  for (int i = 0; i < 12; ++i) {
    for (const float z : {0.0f, 0.25f, 1.0f, 1.75f, 2.0f}) {
      const glm::vec3 origin(static_cast<float>(i) * 4.0f - 3.0f, 0.1f, z);
      const glm::vec3 dir(1, 0, 0);
      RaycastHit hit;
      const bool found = Physics::Raycast(origin, dir, 50.0f, Physics::AllLayers, hit);
      BulletWalkNearest bullet;
      bullet.origin = origin;
      bullet.dir = dir;
      for (int k = 0; k < 3; ++k) {
        bullet.m_rayDirectionInverse[k] = dir[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[k];
        bullet.m_signs[k] = bullet.m_rayDirectionInverse[k] < 0.0f;
      }
      bullet.m_lambda_max = 50.0f;
      world->impl().broadphase->rayTest(ToBt(origin), ToBt(origin + dir * 50.0f), bullet);
      ASSERT_EQ(found, bullet.best != nullptr) << "row " << i << " z " << z;
      if (!found) continue;
      ++compared;
      EXPECT_EQ(hit.collider, bullet.best) << "row " << i << " z " << z;
    }
  }
  EXPECT_GT(compared, 30);
}

}  // namespace
}  // namespace rk::testing
