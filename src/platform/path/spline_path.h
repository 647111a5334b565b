#pragma once
// A path: an ordered list of points and a smooth Catmull-Rom curve through them, measured by arc length so
// that followers travel it at constant speed. Points are local to the path's transform unless `worldSpace`
// is set; the curve moves with the transform.
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/path/catmull_rom.h"

namespace rk {

struct PathSample {
  glm::vec3 position{0.0f};             // world
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // world, unit length, in the direction of travel
};

class SplinePath : public Component {
 public:
  bool worldSpace = false;
  bool closed = false;         // the curve runs on from the last point back to the first
  float alpha = 0.5f;          // 0 uniform, 0.5 centripetal, 1 chordal
  int samplesPerSegment = 32;  // resolution of the arc-length table

  void SetPoints(std::span<const glm::vec3> points);
  void AddPoint(const glm::vec3& point);
  void SetPoint(int index, const glm::vec3& point);
  // Takes the local positions of the children of `parent` (in child order) as the points, in this path's
  // space.
  void SetPointsFromChildren(const Transform& parent);
  void ClearPoints();
  const std::vector<glm::vec3>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

  // Length of the curve in world units.
  float length() const;
  // The point `distance` world units along the curve from its start, clamped to [0, length] (wrapped on a
  // closed path).
  PathSample Evaluate(float distance) const;
  // The same at a fraction 0..1 of the length.
  PathSample EvaluateNormalized(float fraction) const;
  glm::vec3 WorldPoint(int index) const;

 private:
  void Refresh() const;
  int segmentCount() const;
  // The curve of segment `segment` at u in [0, 1], in world space.
  CurvePoint Curve(int segment, float u) const;

  std::vector<glm::vec3> points_;
  // Cache, rebuilt when the points, the settings or the transform change.
  mutable std::vector<glm::vec3> world_;
  mutable std::vector<float> table_;  // arc length at each sample, samplesPerSegment per segment
  mutable bool dirty_ = true;
  mutable uint32_t built_version_ = 0;
  mutable bool built_world_ = false, built_closed_ = false;
  mutable float built_alpha_ = 0.0f;
  mutable int built_samples_ = 0;
};

}  // namespace rk
