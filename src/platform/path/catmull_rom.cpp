/*
 * Evaluates one segment of the curve without keeping state: point distances give the knot
 * intervals, these give the end tangents, and the Hermite basis blends both into position and
 * derivative.
 */
#include "platform/path/catmull_rom.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace rk {
namespace {
constexpr float kTiny = 1e-6f;

// The distance to the power alpha, from the squared length: 4 apart at alpha 0.5 gives 16^0.25 =
// 2.
float Knot(const glm::vec3& a, const glm::vec3& b, float alpha) {
  const glm::vec3 d = b - a;
  return std::pow(glm::dot(d, d), alpha * 0.5f);
}

// Coincident points have no interval to divide by, so their term becomes zero.
glm::vec3 Ratio(const glm::vec3& v, float t) { return t > kTiny ? v / t : glm::vec3(0.0f); }
}  // namespace

// The segment as a cubic Hermite curve with tangents from the non-uniform knot spacing.
CurvePoint CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                      float u, float alpha) {
  const float t01 = Knot(p0, p1, alpha);
  const float t12 = Knot(p1, p2, alpha);
  const float t23 = Knot(p2, p3, alpha);
  const glm::vec3 chord = p2 - p1;
  // The factor t12 turns knot-time tangents into derivatives by u. Equal intervals reduce m1 to
  // (p2 - p0) / 2.
  const glm::vec3 m1 = chord + t12 * (Ratio(p1 - p0, t01) - Ratio(p2 - p0, t01 + t12));
  const glm::vec3 m2 = chord + t12 * (Ratio(p3 - p2, t23) - Ratio(p3 - p1, t12 + t23));
  const float u2 = u * u, u3 = u2 * u;
  CurvePoint c;
  c.position = (2.0f * u3 - 3.0f * u2 + 1.0f) * p1 + (u3 - 2.0f * u2 + u) * m1 +
               (-2.0f * u3 + 3.0f * u2) * p2 + (u3 - u2) * m2;
  c.derivative = (6.0f * u2 - 6.0f * u) * p1 + (3.0f * u2 - 4.0f * u + 1.0f) * m1 +
                 (-6.0f * u2 + 6.0f * u) * p2 + (3.0f * u2 - 2.0f * u) * m2;
  return c;
}

}  // namespace rk
