// A step brings over only the colliders that changed: a collider's settings and its transform tell the world
// when they change, and the statics nobody touched are neither read nor sent to Bullet again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_fixture.h"
#include "platform/core/game_object.h"

namespace rk::testing {
namespace {

constexpr int kOtherStatics = 100;
constexpr int kIgnoredLayer = 7;

class ChangeTrackingTest : public PhysicsTest {
 public:
  using PhysicsTest::Step;
  using PhysicsTest::Take;

  // A row of untouched statics far off, then the subject: a 1 m box at the origin, overlapped at its +x
  // face by a small box ("probe"), both on layer 0. Layers 0 and 7 ignore each other.
  void Build() {
    for (int i = 0; i < kOtherStatics; ++i) Box("parked", {static_cast<float>(i) * 3.0f, 0, 60});
    subject = Box("subject", {0, 0, 0});
    probe = Box("probe", {0.6f, 0, 0}, glm::vec3(0.4f));
    Record(subject);
    Physics::IgnoreLayerCollision(0, kIgnoredLayer);
    Step();
    Take();
  }
  BoxCollider& box() { return *subject->GetComponent<BoxCollider>(); }
  // The first object a ray meets going down onto the ground plane at (x, z), or "".
  static std::string Down(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, z}, {0, -1, 0}, 20.0f, Physics::AllLayers, hit)) return "";
    return hit.gameObject->name;
  }

  GameObject* subject = nullptr;
  GameObject* probe = nullptr;
};

struct ChangeCase {
  const char* name;
  std::function<void(ChangeTrackingTest&)> before;  // set up after the build, before the counted step
  std::function<void(ChangeTrackingTest&)> change;
  uint64_t field_reads;  // colliders read again at the step
  uint64_t pose_syncs;   // shapes sent to Bullet at the step
  std::function<void(ChangeTrackingTest&)> check;
};

TEST_F(ChangeTrackingTest, AStepReadsAndSendsOnlyTheCollidersThatChanged) {
  const auto none = [](ChangeTrackingTest&) {};
  const ChangeCase cases[] = {
      {"nothing changed", none, none, 0, 0, [](ChangeTrackingTest& t) { EXPECT_EQ(Down(0, 0), "subject"); }},
      {"moved by its transform", none,
       [](ChangeTrackingTest& t) {
         t.subject->transform().setPosition({0, 0, 20});
       },
       0, 1,
       [](ChangeTrackingTest& t) {
         EXPECT_EQ(Down(0, 20), "subject");
         EXPECT_EQ(Down(0, 0), "");
       }},
      {"the same size again", none, [](ChangeTrackingTest& t) { t.box().size = glm::vec3(1.0f); }, 0, 0,
       [](ChangeTrackingTest& t) { EXPECT_EQ(Down(3.5f, 0), ""); }},
      {"grown", none, [](ChangeTrackingTest& t) { t.box().size = glm::vec3(8.0f, 1.0f, 1.0f); }, 1, 1,
       [](ChangeTrackingTest& t) { EXPECT_EQ(Down(3.5f, 0), "subject"); }},
      {"grown on one axis by a compound assignment", none,
       [](ChangeTrackingTest& t) { t.box().size += glm::vec3(0, 0, 7.0f); }, 1, 1,
       [](ChangeTrackingTest& t) { EXPECT_EQ(Down(0, 3.5f), "subject"); }},
      {"its centre moved", none,
       [](ChangeTrackingTest& t) {
         t.box().center = {0, 0, -5};
       },
       1, 1,
       [](ChangeTrackingTest& t) {
         EXPECT_EQ(Down(0, -5), "subject");
         EXPECT_EQ(Down(0, 0), "");
       }},
      {"made a trigger", none, [](ChangeTrackingTest& t) { t.box().isTrigger = true; }, 1, 1,
       [](ChangeTrackingTest& t) { EXPECT_EQ(t.Take(), (Lines{"subject:Enter:probe"})); }},
      {"a trigger moved to an ignored layer",
       [](ChangeTrackingTest& t) {
         t.box().isTrigger = true;
         t.Step();
         EXPECT_EQ(t.Take(), (Lines{"subject:Enter:probe"}));
       },
       [](ChangeTrackingTest& t) { t.subject->layer = kIgnoredLayer; }, 1, 1,
       [](ChangeTrackingTest& t) { EXPECT_EQ(t.Take(), (Lines{"subject:Exit:probe"})); }},
      {"its layer set to the one it has", none, [](ChangeTrackingTest& t) { t.subject->layer = 0; }, 0, 0,
       [](ChangeTrackingTest& t) { EXPECT_TRUE(t.Take().empty()); }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Build();
    c.before(*this);
    const PhysicsWorld::Stats before = world->stats();
    c.change(*this);
    Step();
    const PhysicsWorld::Stats after = world->stats();
    EXPECT_EQ(after.fieldReads - before.fieldReads, c.field_reads);
    EXPECT_EQ(after.poseSyncs - before.poseSyncs, c.pose_syncs);
    EXPECT_LE(after.poseChecks - before.poseChecks, 1u) << "the untouched statics were looked at";
    EXPECT_EQ(after.queued, 0);
    c.check(*this);
  }
}

TEST_F(ChangeTrackingTest, ASphereRadiusSetAfterTheBuildTakesEffectAtTheNextStep) {
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
  Step();
  ASSERT_EQ(Down(1.5f, 0), "");
  ball->GetComponent<SphereCollider>()->radius = 2.0f;
  EXPECT_EQ(world->stats().queued, 1);
  Step();
  EXPECT_EQ(Down(1.5f, 0), "ball");
}

// A collider queued by a change and then destroyed or switched off: the lists keep nothing of it, and one
// switched back on comes with the settings it was given while off.
TEST_F(ChangeTrackingTest, ARemovedOrDisabledColliderLeavesNoEntryBehind) {
  Build();
  box().size = glm::vec3(8.0f, 1.0f, 1.0f);
  probe->GetComponent<BoxCollider>()->center = {0, 0, 3};
  EXPECT_EQ(world->stats().queued, 2);
  engine->DestroyImmediate(probe);
  EXPECT_EQ(world->stats().queued, 1) << "the destroyed collider's entry is gone";
  box().setEnabled(false);
  Step();
  EXPECT_EQ(world->stats().queued, 0);
  EXPECT_EQ(Down(3.5f, 0), "");
  EXPECT_EQ(Down(0, 0), "");

  box().center = {0, 0, 10};
  Step();
  EXPECT_EQ(world->stats().queued, 0);
  box().setEnabled(true);
  Step();
  EXPECT_EQ(Down(3.5f, 10), "subject") << "the size and centre set while it was off";
  EXPECT_EQ(Down(0, 0), "");
  engine->DestroyImmediate(subject);
  Step();
  EXPECT_EQ(world->stats().colliders, kOtherStatics);
  EXPECT_EQ(world->stats().queued, 0);
}

}  // namespace
}  // namespace rk::testing
