/*
 * Checks a smooth curve through given points that is measured and sampled by distance along it.
 * The tests build paths whose right answers are known, such as a straight line and a circle, and
 * compare length, position and tangent with them. Points are kept relative to the object, so its
 * transform changes both the positions and the length. Open paths clamp distances outside their
 * range, closed ones wrap them.
 */
#include "platform/path/spline_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/core_fixture.h"

namespace rk::testing {
namespace {

constexpr float kPi = 3.14159265f;

class SplinePathTest : public CoreTest {
 protected:
  SplinePath* Make(std::vector<glm::vec3> points, bool closed = false) {
    SplinePath* p = engine->CreateObject("path")->AddComponent<SplinePath>();
    p->closed = closed;
    p->SetPoints(points);
    return p;
  }
};

TEST_F(SplinePathTest, StraightPathHasItsExactLengthAndTangent) {
  for (float alpha : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(alpha);
    // The spacing is uneven on purpose, with gaps of 3, 1 and 6. Distance 3.5 lies halfway through
    // the short gap, and the answer must not depend on alpha.
    SplinePath* p = Make({{0, 0, 0}, {0, 0, 3}, {0, 0, 4}, {0, 0, 10}});
    p->alpha = alpha;
    EXPECT_NEAR(p->length(), 10.0f, 1e-3f);
    const PathSample s = p->Evaluate(3.5f);
    EXPECT_NEAR(glm::length(s.position - glm::vec3(0, 0, 3.5f)), 0.0f, 2e-2f);
    EXPECT_NEAR(glm::dot(s.tangent, glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(p->Evaluate(-1.0f).position), 0.0f, 1e-5f) << "clamped to the start";
    EXPECT_NEAR(p->Evaluate(99.0f).position.z, 10.0f, 1e-4f) << "clamped to the end";
  }
}

TEST_F(SplinePathTest, CurvePassesThroughItsPointsAndMeasuresACircle) {
  std::vector<glm::vec3> ring;
  const float r = 5.0f;
  for (int i = 0; i < 12; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
    ring.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
  }
  // The ring's first point is not repeated at its end; closed adds the last stretch.
  SplinePath* p = Make(ring, /*closed=*/true);
  // The circumference is about 31.42 and the tolerance 0.31. Straight sides between the twelve
  // points would give only about 31.06, so the curve must really bulge outward.
  EXPECT_NEAR(p->length(), 2.0f * kPi * r, 0.01f * 2.0f * kPi * r);
  for (int i = 0; i < 40; ++i) {
    const PathSample s = p->Evaluate(p->length() * static_cast<float>(i) / 40.0f);
    EXPECT_NEAR(glm::length(s.position), r, 0.03f) << "stays on the circle";
    // On a circle the tangent is at right angles to the radius, so their dot product is zero.
    EXPECT_NEAR(glm::dot(s.tangent, glm::normalize(s.position)), 0.0f, 0.02f) << "tangent along the circle";
  }
  EXPECT_NEAR(glm::length(p->Evaluate(p->length() + 1.0f).position - p->Evaluate(1.0f).position), 0.0f, 1e-3f)
      << "a closed path wraps";
}

TEST_F(SplinePathTest, EqualDistancesAreEqualStepsAlongTheCurve) {
  SplinePath* p = Make({{0, 0, 0}, {1, 0, 4}, {6, 0, 5}, {7, 0, 12}, {2, 0, 14}});
  const float step = p->length() / 200.0f;
  glm::vec3 prev = p->Evaluate(0.0f).position;
  for (int i = 1; i <= 200; ++i) {
    const glm::vec3 now = p->Evaluate(step * static_cast<float>(i)).position;
    // The straight distance between neighbouring samples stands in for the arc; with 200 steps the
    // curve bends so little within one that 2% is enough room.
    EXPECT_NEAR(glm::length(now - prev), step, 0.02f * step) << "step " << i;
    prev = now;
  }
  // The distance at which the curve meets a point is not known, so the whole length is searched in
  // 2000 small steps for a sample within 0.05 of it.
  for (int i = 0; i < p->pointCount(); ++i) {
    bool near = false;
    for (int k = 0; k <= 2000 && !near; ++k)
      near = glm::length(p->Evaluate(p->length() * static_cast<float>(k) / 2000.0f).position -
                         p->WorldPoint(i)) < 0.05f;
    EXPECT_TRUE(near) << "passes through point " << i;
  }
}

TEST_F(SplinePathTest, LocalPointsFollowTheTransformAndDegenerateInputsAreSafe) {
  SplinePath* p = Make({{0, 0, 0}, {0, 0, 2}});
  p->transform().setPosition({10, 0, 0});
  EXPECT_NEAR(glm::length(p->Evaluate(2.0f).position - glm::vec3(10, 0, 2)), 0.0f, 1e-4f);
  // The path has already been evaluated once, so a length remembered from before the scale change
  // would be wrong: it must go from 2 to 4.
  p->transform().setLocalScale({2, 2, 2});
  EXPECT_NEAR(p->length(), 4.0f, 1e-3f);

  // Coinciding points give a length of zero, which must not lead to a division by zero when
  // sampling.
  SplinePath* twice = Make({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(twice->length(), 0.0f);
  EXPECT_NEAR(glm::length(twice->Evaluate(0.5f).position - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  SplinePath* one = Make({{3, 0, 0}});
  EXPECT_EQ(one->length(), 0.0f);
  EXPECT_EQ(one->Evaluate(1.0f).position, glm::vec3(3, 0, 0));
  // With no points at all, the object's own position is the answer.
  SplinePath* none = Make({});
  EXPECT_EQ(none->length(), 0.0f);
  EXPECT_EQ(none->Evaluate(1.0f).position, none->transform().position());
}

}  // namespace
}  // namespace rk::testing
