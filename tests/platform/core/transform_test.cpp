// World and local conversions of Transform under parents that rotate and scale unevenly, and reparenting.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "core_fixture.h"

namespace rk::testing {
namespace {

// The defaults form the identity pose, so an empty {} in a case means no turn. The cases fill the
// members by position, so their order here matters.
struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};  // degrees
  glm::vec3 scale{1.0f};
};

// An empty list puts the child at the root. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct ChainCase {
  std::string name;
  std::vector<Pose> ancestors;  // outermost first
};

// The expected local-to-world matrix, built independently of Transform: T * R * S per level.
glm::mat4 Matrix(const Pose& p) {
  // Applies right to left: a point is scaled, then turned, then moved. With scale 2, no turn and
  // position (10, 0, 0), the point (1, 0, 0) lands on (12, 0, 0); another order would scale or
  // turn the offset too.
  return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(EulerDegrees(p.euler)) *
         glm::scale(glm::mat4(1.0f), p.scale);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Same rotation: q and -q are equal rotations.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const std::string& what) {
  // The dot product of unit quaternions is the cosine of half the angle between them, and abs
  // makes q and -q count as equal. The tolerance of 1e-4 lets through about 1.6 degrees.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-4f) << what;
}

// Every TEST_P here runs once per chain. Build creates the real objects and, from the same poses,
// the expected matrix and rotation, so the two sides share only the input and EulerDegrees.
class TransformTest : public CoreTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  // The ancestors' chain from the case, and a child below it.
  Transform* Build(const ChainCase& c, const Pose& child_pose) {
    Transform* parent = nullptr;
    expected_parent_ = glm::mat4(1.0f);
    expected_parent_rotation_ = glm::quat(1, 0, 0, 0);
    for (const Pose& p : c.ancestors) {
      // The parent is null for the first level, which makes it a root. The pose is applied after
      // parenting, so each one is relative to the level above.
      GameObject* o = engine->CreateObject("level", parent);
      Apply(o->transform(), p);
      // Each inner level is multiplied on the right, which is why the ancestors must be listed
      // from the outermost inwards.
      expected_parent_ = expected_parent_ * Matrix(p);
      // Rotation is accumulated apart from the matrix because uneven scales mix into the matrix's
      // upper 3x3 part, which then is no longer a pure rotation.
      expected_parent_rotation_ = expected_parent_rotation_ * EulerDegrees(p.euler);
      parent = &o->transform();
    }
    GameObject* child = engine->CreateObject("child", parent);
    Apply(child->transform(), child_pose);
    return &child->transform();
  }
  static void Apply(Transform& t, const Pose& p) {
    t.setLocalPosition(p.position);
    t.setLocalEulerAngles(p.euler);
    t.setLocalScale(p.scale);
  }

  // These cover the ancestors only; a test multiplies in the child's own pose itself. Build resets
  // both, so they are valid only after it has run.
  glm::mat4 expected_parent_{1.0f};
  glm::quat expected_parent_rotation_{1, 0, 0, 0};
};

// The values differ on every axis, so swapped axes or a skipped scale would show up in the
// results.
const Pose kChild{{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}, {1.0f, 2.0f, 0.5f}};

TEST_P(TransformTest, WorldAndLocalAgreeWithTheComposedMatrices) {
  Transform& child = *Build(GetParam(), kChild);
  const glm::mat4 expected = expected_parent_ * Matrix(kChild);
  // glm stores matrices by column, so [3] is the translation. For MovedParent it is (1, 2, 3) +
  // (10, 2, -3) = (11, 4, 0).
  ExpectNear(child.position(), glm::vec3(expected[3]), "position");
  ExpectSameRotation(child.rotation(), expected_parent_rotation_ * EulerDegrees(kChild.euler), "rotation");
  const glm::vec3 local_point{0.5f, -1.0f, 2.0f};
  // The w of 1 makes the translation apply to the point.
  ExpectNear(child.TransformPoint(local_point), glm::vec3(expected * glm::vec4(local_point, 1.0f)),
             "TransformPoint");
  ExpectNear(child.InverseTransformPoint(child.TransformPoint(local_point)), local_point, "round trip");
  ExpectNear(child.TransformDirection({0, 0, 1}), child.forward(), "forward is +z");
  ExpectNear(child.forward(), child.rotation() * glm::vec3(0, 0, 1), "forward");

  // Writing world values lands exactly on them.
  const glm::vec3 world{-7.0f, 4.0f, 12.5f};
  child.setPosition(world);
  ExpectNear(child.position(), world, "setPosition");
  const glm::quat q = EulerDegrees({5.0f, 250.0f, -40.0f});
  child.setRotation(q);
  ExpectSameRotation(child.rotation(), q, "setRotation");
  child.setEulerAngles({30.0f, 60.0f, 0.0f});
  // Compared as rotations, since different Euler triples can describe the same turn.
  ExpectSameRotation(EulerDegrees(child.eulerAngles()), EulerDegrees({30.0f, 60.0f, 0.0f}),
                     "Euler round trip");
  ExpectNear(child.position(), world, "rotating keeps the position");
}

TEST_P(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneWhenAsked) {
  Transform& child = *Build(GetParam(), kChild);
  const glm::vec3 p = child.position();
  const glm::quat r = child.rotation();
  // Only position and rotation are compared after this. Turned levels with uneven scales can shear
  // the child, and a single position, rotation and scale cannot express a shear.
  child.SetParent(nullptr, /*world_stays=*/true);
  ExpectNear(child.position(), p, "to the root: position");
  ExpectSameRotation(child.rotation(), r, "to the root: rotation");
  ExpectNear(child.localPosition(), p, "at the root local is world");

  GameObject* other = engine->CreateObject("other");
  Apply(other->transform(), {{3.0f, -1.0f, 8.0f}, {0.0f, -35.0f, 12.0f}, {0.5f, 4.0f, 1.5f}});
  // The child is at the root by now, so child.parent() is null and the new object stays a root as
  // well.
  other->transform().SetParent(child.parent());
  child.SetParent(&other->transform(), /*world_stays=*/true);
  ExpectNear(child.position(), p, "under another parent: position");
  ExpectSameRotation(child.rotation(), r, "under another parent: rotation");

  // Taken after the second reparenting, so these are the local values relative to `other` that the
  // next move has to carry over unchanged.
  const glm::vec3 local = child.localPosition();
  const glm::quat local_rotation = child.localRotation();
  GameObject* third = engine->CreateObject("third");
  third->transform().setPosition({100.0f, 0.0f, 0.0f});
  child.SetParent(&third->transform(), /*world_stays=*/false);
  ExpectNear(child.localPosition(), local, "local kept");
  ExpectSameRotation(child.localRotation(), local_rotation, "local rotation kept");
  // The new parent is neither turned nor scaled, so the child ends up at its local position
  // shifted by 100 along x.
  ExpectNear(child.position(), third->transform().TransformPoint(local), "and moved with the new parent");
}

// World matrices are kept between reads; every change of the transform or of an ancestor, at any level,
// and every change of parent shows at once in the world values below it, exactly as a fresh computation
// from the local poses gives them.
TEST_P(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
  Transform& child = *Build(GetParam(), kChild);
  GameObject* grandchild = engine->CreateObject("grandchild", &child);
  Transform& below = grandchild->transform();
  below.setLocalPosition({0.5f, -2.0f, 1.0f});
  // The chain from the root down to `below`, recomputed from the local poses alone.
  const auto fresh = [&below] {
    std::vector<const Transform*> chain;
    // Walks upwards but inserts at the front, so the outermost transform comes first, as the
    // multiplication below needs.
    for (const Transform* t = &below; t; t = t->parent()) chain.insert(chain.begin(), t);
    glm::mat4 m(1.0f);
    for (const Transform* t : chain)
      m = m * (glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
               glm::scale(glm::mat4(1.0f), t->localScale()));
    return m;
  };
  GameObject* other = engine->CreateObject("other");
  other->transform().setLocalPosition({20.0f, 0.0f, -4.0f});
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // With no ancestors the loop does not run and this stays the child itself, so moving, turning or
  // scaling "the outermost" then acts on the child.
  Transform* top = &child;
  while (top->parent()) top = top->parent();
  // The changes run in this order on the same objects, each starting from what the ones before it
  // left, so moving an entry changes what the later ones test.
  const Change changes[] = {
      {"the child moved",
       [&] {
         child.Translate({1.0f, 0.0f, -2.0f});
       }},
      {"the child turned",
       [&] {
         child.Rotate({0.0f, 35.0f, 0.0f});
       }},
      {"the child scaled",
       [&] {
         child.setLocalScale({2.0f, 1.0f, 1.0f});
       }},
      {"the outermost moved", [&] { top->setLocalPosition(top->localPosition() + glm::vec3(3, 0, 0)); }},
      {"the outermost turned",
       [&] {
         top->setLocalEulerAngles({0.0f, 70.0f, 5.0f});
       }},
      {"the outermost scaled",
       [&] {
         top->setLocalScale({1.0f, 0.5f, 3.0f});
       }},
      {"the child put under another, world kept", [&] { child.SetParent(&other->transform(), true); }},
      {"that one moved",
       [&] {
         other->transform().setPosition({-6.0f, 1.0f, 2.0f});
       }},
      {"the child put under another, local kept", [&] { child.SetParent(top, false); }},
      {"the child put at the root", [&] { child.SetParent(nullptr, true); }},
      {"the grandchild moved",
       [&] {
         below.setLocalPosition({-1.0f, 0.0f, 4.0f});
       }},
  };
  for (const Change& c : changes) {
    below.localToWorld();  // read, so that a kept matrix would be stale
    below.worldToLocal();
    c.apply();
    // Computed after the change and from local values only, so it cannot pick up a matrix kept by
    // the Transform.
    const glm::mat4 expected = fresh();
    // Exact equality, with no tolerance: Transform has to multiply the same factors in the same
    // order as fresh() does. Regrouping the products would fail here through rounding alone.
    EXPECT_EQ(below.localToWorld(), expected) << c.what;
    ExpectNear(below.position(), glm::vec3(expected[3]), c.what);
    // The expected value inverts the whole product once; multiplying the inverses of the single
    // levels could differ in the last bits.
    EXPECT_EQ(below.worldToLocal(), glm::inverse(expected)) << c.what;
    const glm::vec3 point{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(below.InverseTransformPoint(point), glm::vec3(glm::inverse(expected) * glm::vec4(point, 1.0f)))
        << c.what;
  }
}

// The chains grow harder step by step: none, a shift, a quarter turn, a tilt with uneven scale,
// then two uneven levels, where the parent's scale acts on an already turned child. A failure's
// suffix thus tells which ingredient breaks the conversion.
INSTANTIATE_TEST_SUITE_P(
    Chains, TransformTest,
    ::testing::Values(ChainCase{"NoParent", {}},
                      ChainCase{"MovedParent", {{{10.0f, 2.0f, -3.0f}, {}, {1, 1, 1}}}},
                      ChainCase{"TurnedParent", {{{10.0f, 2.0f, -3.0f}, {0.0f, 90.0f, 0.0f}, {1, 1, 1}}}},
                      ChainCase{"TiltedUnevenParent",
                                {{{-4.0f, 1.0f, 6.0f}, {30.0f, 45.0f, 10.0f}, {2.0f, 1.0f, 0.5f}}}},
                      ChainCase{"TwoUnevenLevels",
                                {{{0.0f, 0.0f, 5.0f}, {0.0f, -90.0f, 0.0f}, {1.0f, 3.0f, 1.0f}},
                                 {{1.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 2.0f}}}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rk::testing
