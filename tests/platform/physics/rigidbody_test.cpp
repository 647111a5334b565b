/*
 * Drives bodies through fixed 0.02 s physics steps and compares positions, velocities and recorded
 * collisions with values worked out by hand. A test builds boxes or balls with the fixture,
 * attaches a Rigidbody through Body(), then alternates writes from code with Step(n). Results are
 * read back from the transform and the body's fields, while Record() collects collisions both in a
 * log per object and as lines that Take() hands over and clears. A write and the Step() after it
 * belong together, so their order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace rk::testing {
namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  Rigidbody* Body(GameObject* o, bool kinematic = false) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }
  // The box is 1 m high and centred at y = -0.5, so its top is y = 0 and a 1 m box on it rests
  // with its centre at 0.5, the height the tests look for.
  GameObject* Ground() { return Box("ground", {0, -0.5f, 0}, {20, 1, 20}); }
  static float Dist(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }
};

TEST_F(RigidbodyTest, ABodyFallsUnderGravityAndComesToRestOnAStaticBox) {
  GameObject* ground = Ground();
  GameObject* crate = Box("crate", {0, 5, 0});
  Rigidbody* rb = Body(crate);
  auto* crate_log = Record(crate);
  Record(ground);
  // Half a second is too short to land: the crate drops about 1.28 m to y = 3.72, and it touches
  // down only after 4.5 m.
  Step(25);
  // Semi-implicit Euler at 0.02 s: after n steps v = -g dt n and the drop is g dt² n (n + 1) / 2.
  EXPECT_NEAR(crate->transform().position().y, 5.0f - 9.81f * 0.0004f * 325.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_TRUE(Take().empty());
  // The landing comes about 48 steps after the start, so roughly 100 of these steps are left for
  // the crate to settle.
  Step(125);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb->velocity), 0.05f);
  EXPECT_EQ(Take(), (Lines{"ground:Collision:crate", "crate:Collision:ground"}))
      << "once, however long it rests";
  ASSERT_EQ(crate_log->collisions.size(), 1u);
  const Collision& hit = crate_log->collisions[0];
  EXPECT_EQ(hit.gameObject, ground);
  EXPECT_EQ(hit.thisCollider, crate->GetComponent<BoxCollider>());
  // The ground has a collider but no Rigidbody, so the other side's body is null here and code
  // handling a hit must expect that.
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The value is the other side's velocity minus the crate's own. A 4.5 m fall gives about 9.4 m/s
  // downwards against a still ground, hence a positive y; swapped operands would turn the sign.
  EXPECT_GT(hit.relativeVelocity.y, 8.0f) << "the ground comes up at the falling crate";
  EXPECT_LT(Dist(hit.normal, {0, 1, 0}), 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.2f);
}

TEST_F(RigidbodyTest, OnCollisionEnterComesOncePerContactStart) {
  Ground();
  GameObject* ball = Ball("ball", {0, 2, 0});
  Body(ball);
  auto* log = Record(ball);
  Step(100);
  EXPECT_EQ(log->collisions.size(), 1u);
  ball->transform().setPosition({0, 3, 0});  // lifted by code: the contact ends
  Step(100);
  EXPECT_EQ(log->collisions.size(), 2u);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AKinematicBodyIsNeverPushedButPushes) {
  Physics::setGravity({0, 0, 0});
  GameObject* wall = Box("wall", {0, 0, 0}, {1, 4, 4});
  Body(wall, true);
  GameObject* crate = Box("crate", {-3, 0, 0});
  Rigidbody* rb = Body(crate);
  // The faces touch when the crate's centre is at x = -1. It covers the 2 m gap at 0.2 m per step,
  // so it arrives after about 10 of the 50 steps; the -0.95 below allows 5 cm of overlap.
  rb->velocity = {10, 0, 0};
  auto* log = Record(crate);
  Step(50);
  EXPECT_EQ(wall->transform().position(), glm::vec3(0, 0, 0));
  EXPECT_LT(crate->transform().position().x, -0.95f) << "stopped at the wall";
  EXPECT_EQ(log->collisions.size(), 1u);
  // The wall moved by code towards the crate shoves it along.
  rb->velocity = {0, 0, 0};
  // Forty moves of 5 cm bring the wall to x = -2, its near face to -2.5 and the crate's centre to
  // about -3. The crate was stopped first, so the distance it covers now comes from the wall.
  for (int i = 0; i < 40; ++i) {
    wall->transform().Translate({-0.05f, 0, 0});
    Step();
  }
  EXPECT_NEAR(wall->transform().position().x, -2.0f, 1e-4f);
  EXPECT_LT(crate->transform().position().x, -2.9f);
}

// One row per constraint setting: which of x, y and rotation must change after 30 steps of
// sideways force, gravity and starting spin.
struct ConstraintCase {
  const char* what;
  RigidbodyConstraints constraints;
  bool x_moves, y_moves, turns;
};

TEST_F(RigidbodyTest, FrozenAxesHoldExactlyUnderGravityForcesAndSpin) {
  const ConstraintCase cases[] = {
      {"free", RigidbodyConstraints::None, true, true, true},
      {"freeze all", RigidbodyConstraints::FreezeAll, false, false, false},
      {"freeze position y", RigidbodyConstraints::FreezePositionY, true, false, true},
      {"freeze rotation", RigidbodyConstraints::FreezeRotation, true, true, false},
      {"freeze position", RigidbodyConstraints::FreezePosition, false, false, true},
  };
  for (const ConstraintCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* crate = Box("crate", {0, 5, 0});
    // Starting at 10 degrees instead of 0 exposes a frozen rotation that snaps back to identity:
    // that would give turned = 1 - cos(5°), about 0.004, which is over the 0.001 limit.
    crate->transform().setEulerAngles({0, 10, 0});
    Rigidbody* rb = Body(crate);
    rb->constraints = c.constraints;
    rb->angularVelocity = {0, 0, 3};
    const glm::vec3 p0 = crate->transform().position();
    const glm::quat q0 = crate->transform().rotation();
    for (int i = 0; i < 30; ++i) {
      // Applied again before each step, because a force is used up by the step that follows it.
      rb->AddForce({20, 0, 0});
      Step();
    }
    const glm::vec3 p = crate->transform().position();
    // The quaternions q and -q are the same rotation, so the sign of the dot product is dropped.
    // The result is 0 for no turn and grows with the angle.
    const float turned = 1.0f - std::abs(glm::dot(crate->transform().rotation(), q0));
    EXPECT_EQ(std::abs(p.x - p0.x) > 0.1f, c.x_moves);
    EXPECT_EQ(std::abs(p.y - p0.y) > 0.1f, c.y_moves);
    EXPECT_EQ(turned > 1e-3f, c.turns);
    // The 0.1 m limit above only separates moving from not moving. A frozen axis must keep its
    // start value to float precision, so slow drift fails here.
    if (!c.x_moves) EXPECT_FLOAT_EQ(p.x, p0.x);
    if (!c.y_moves) EXPECT_FLOAT_EQ(p.y, p0.y);
    if (!c.turns) EXPECT_LT(turned, 1e-6f);
    engine->DestroyImmediate(crate);
  }
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
  Physics::setGravity({0, 0, 0});
  // Only Force and Impulse divide by the mass, and only Force and Acceleration scale with the
  // step. For 10 units on 2 kg that gives 0.1, 0.2, 5 and 10 m/s in the order of the table.
  struct Case {
    ForceMode mode;
    float dv;  // m/s after one 0.02 s step of 10 units on a 2 kg body
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    GameObject* crate = Box("crate", {0, 0, 0});
    Rigidbody* rb = Body(crate);
    rb->mass = 2.0f;
    Step();
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity.x, c.dv, 1e-4f) << static_cast<int>(c.mode);
    // A step without a new AddForce: if the old force were still applied, the Force case would
    // read 0.2 instead of 0.1.
    Step();
    EXPECT_NEAR(rb->velocity.x, c.dv, 1e-4f) << "forces last one step";
    engine->DestroyImmediate(crate);
  }
}

TEST_F(RigidbodyTest, VelocityAndDragSetByCode) {
  Physics::setGravity({0, 0, 0});
  GameObject* crate = Box("crate", {0, 0, 0});
  Rigidbody* rb = Body(crate);
  Step();
  rb->velocity = {0, 0, 5};
  Step(50);
  EXPECT_NEAR(crate->transform().position().z, 5.0f, 1e-3f);
  // A teleport by code keeps the velocity.
  crate->transform().setPosition({100, 0, 0});
  // Ten steps at the kept 5 m/s carry the crate 0.2 s * 5 = 1 m along z from its new place, while
  // x stays at 100.
  Step(10);
  EXPECT_NEAR(crate->transform().position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(crate->transform().position().z, 1.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity.z, 5.0f, 1e-4f);
  rb->drag = 1.0f;
  rb->velocity = {10, 0, 0};
  Step(50);
  // Drag decays exponentially, to about 3.679 after 1 s. Multiplying by (1 - drag * dt) per step
  // would give 10 * 0.98^50 = 3.642, outside the tolerance.
  EXPECT_NEAR(rb->velocity.x, 10.0f * std::exp(-1.0f), 0.01f);
}

TEST_F(RigidbodyTest, KinematicFreezesABodyWhereItIsUntilReleased) {
  GameObject* crate = Box("crate", {0, 10, 0});
  Rigidbody* rb = Body(crate);
  Step(10);
  const float y = crate->transform().position().y;
  rb->isKinematic = true;
  Step(50);
  EXPECT_FLOAT_EQ(crate->transform().position().y, y);
  EXPECT_EQ(rb->velocity, glm::vec3(0.0f));
  rb->isKinematic = false;
  // The fall starts again from rest: ten steps drop it about 0.22 m, well past the 0.1 m asked
  // for.
  Step(10);
  EXPECT_LT(crate->transform().position().y, y - 0.1f);
}

// The 2 m box overlaps both others, so contacts exist, but none of the three has a dynamic body
// and no callback may go out.
TEST_F(RigidbodyTest, KinematicAndPlainCollidersReportNoCollisions) {
  GameObject* a = Box("a", {0, 0, 0}, glm::vec3(2.0f));
  GameObject* b = Box("b", {0.5f, 0, 0});
  GameObject* c = Box("c", {-0.5f, 0, 0});
  Body(c, true);
  Record(a);
  Record(b);
  Record(c);
  Step(5);
  EXPECT_TRUE(Take().empty());
}

TEST_F(RigidbodyTest, BodiesOnIgnoredLayersPassThrough) {
  GameObject* ground = Ground();
  ground->layer = 2;
  GameObject* crate = Box("crate", {0, 2, 0});
  crate->layer = 4;
  Body(crate);
  Physics::IgnoreLayerCollision(2, 4);
  // Unhindered, 60 steps are a drop of about 7 m, which takes the crate far below the ground's
  // underside at y = -1.
  Step(60);
  EXPECT_LT(crate->transform().position().y, -1.0f);
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveABodyAsItComesAndGoes) {
  Ground();
  GameObject* crate = Box("crate", {0, 3, 0});
  Rigidbody* rb = Body(crate);
  Step(20);
  const float y = crate->transform().position().y;
  EXPECT_LT(y, 2.5f);
  // Without its body the collider stays where the body left it, and is still hit by rays.
  engine->Destroy(rb);
  Step();  // the body still takes this frame's step, and is gone at its end
  const float parked = crate->transform().position().y;
  EXPECT_LT(parked, y);
  Step(20);
  EXPECT_FLOAT_EQ(crate->transform().position().y, parked);
  RaycastHit hit;
  // The ray comes from above, so it meets the parked crate before the ground; had the collider
  // left with its body, the hit would be the ground.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, crate);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, ADeactivatedBodyWaitsAndGoesOnWithTheVelocityItHad) {
  GameObject* crate = Box("crate", {0, 50, 0});
  Rigidbody* rb = Body(crate);
  Step(10);
  const glm::vec3 p = crate->transform().position();
  const glm::vec3 v = rb->velocity;
  crate->SetActive(false);
  Step(20);
  EXPECT_EQ(crate->transform().position(), p);
  crate->SetActive(true);
  Step();
  // Exactly one step of gravity on top of the saved velocity: about -1.96 becomes -2.16 m/s. A
  // body restarted from rest would show -0.20.
  EXPECT_NEAR(rb->velocity.y, v.y - 9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(crate->transform().position().y, p.y + rb->velocity.y * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, NonFiniteValuesFromCodeLeaveBodiesAndShapesUsable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject* crate = Box("crate", {0, 5, 0});
  Rigidbody* rb = Body(crate);
  GameObject* wall = Box("wall", {5, 0, 0});
  Step();
  rb->velocity = {nan, 0, 0};
  Step();
  EXPECT_TRUE(std::isfinite(crate->transform().position().x));
  EXPECT_EQ(rb->velocity, glm::vec3(0.0f)) << "put back, still";
  EXPECT_TRUE(log::contains("non-finite"));
  Step(5);
  EXPECT_LT(crate->transform().position().y, 5.0f) << "and it goes on falling";

  // A transform moved to NaN keeps its shape where it was; a NaN size makes a tiny box.
  wall->transform().setPosition({nan, 0, 0});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
  wall->GetComponent<BoxCollider>()->size = {nan, 1, 1};
  Step();
  wall->transform().setPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, Physics::AllLayers, hit));
  // A normal 1 m box would be hit at 4.5, its near face. The distance of 5 shows the shape has
  // almost no depth along x.
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, 10.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {nan, 0, 0}, 10.0f));
}

TEST_F(RigidbodyTest, ABodyReleasedFromKinematicMeetsWhatItAlreadyTouches) {
  Ground();
  // The crate's bottom starts 1 cm below the ground's top. The overlap is older than the release,
  // so becoming dynamic has to count as the start of the contact.
  GameObject* crate = Box("crate", {0, 0.49f, 0});
  Rigidbody* rb = Body(crate, true);
  auto* log = Record(crate);
  Step(10);
  EXPECT_TRUE(log->collisions.empty()) << "kinematic against static: nothing to report";
  rb->isKinematic = false;
  Step(50);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "it rests on the ground, not inside it";
  EXPECT_EQ(log->collisions.size(), 1u);
}

TEST_F(RigidbodyTest, AnOffsetColliderCarriesItsObjectAtTheOffset) {
  Ground();
  GameObject* crate = Box("crate", {3, 4, 0});
  crate->GetComponent<BoxCollider>()->center = {0, 1, 0};
  Body(crate);
  Step(150);
  // The shape's bottom (object y + 1 - 0.5) rests on the ground's top at y = 0.
  EXPECT_NEAR(crate->transform().position().y, -0.5f, 0.02f);
  EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace rk::testing
