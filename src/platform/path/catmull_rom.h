#pragma once
// Catmull-Rom curves: a smooth curve through a list of points. `alpha` picks the parameterisation:
// 0 uniform, 0.5 centripetal (no cusps or self-intersections within a segment), 1 chordal.
#include <glm/vec3.hpp>

namespace rk {

struct CurvePoint {
  glm::vec3 position{0.0f};
  glm::vec3 derivative{0.0f};  // d position / d u, not normalised
};

// The point at u in [0, 1] of the segment from p1 to p2, with p0 before it and p3 after it. Coincident
// neighbours are allowed (their terms drop out).
CurvePoint CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                      float u, float alpha);

}  // namespace rk
