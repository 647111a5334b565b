/*
 * Stores control points and measures the curve through them, so that a distance can be turned into
 * a position and a direction. Edits change points_ and set dirty_; length and Evaluate first call
 * Refresh, which rebuilds the world-space points and the arc-length table when an input has
 * changed. Evaluate looks the distance up in that table and has Curve compute the point. The cache
 * is mutable, so these const calls may write to the object.
 */
#include "platform/path/spline_path.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {
namespace {
// Bounds the table, since samplesPerSegment is a public field that can hold any int.
constexpr int kMaxSamplesPerSegment = 256;
}  // namespace

void SplinePath::SetPoints(std::span<const glm::vec3> points) {
  points_.assign(points.begin(), points.end());
  dirty_ = true;
}

void SplinePath::AddPoint(const glm::vec3& point) {
  points_.push_back(point);
  dirty_ = true;
}

void SplinePath::SetPoint(int index, const glm::vec3& point) {
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = point;
  dirty_ = true;
}

// Positions pass through world space, so parent may sit anywhere in the hierarchy. They are
// copied: children that move later do not change the path.
void SplinePath::SetPointsFromChildren(const Transform& parent) {
  points_.clear();
  for (const Transform* child : parent.children()) {
    const glm::vec3 world = child->position();
    points_.push_back(worldSpace ? world : transform().InverseTransformPoint(world));
  }
  dirty_ = true;
}

void SplinePath::ClearPoints() {
  points_.clear();
  dirty_ = true;
}

// Works from points_ and not from the cache, so it needs no Refresh. A bad index gives the path's
// own position.
glm::vec3 SplinePath::WorldPoint(int index) const {
  if (index < 0 || index >= pointCount()) return transform().position();
  const glm::vec3& p = points_[static_cast<size_t>(index)];
  return worldSpace ? p : transform().TransformPoint(p);
}

// Reads the cache, so world_ and built_closed_ must be current. Four points make 3 segments when
// open and 4 when closed.
int SplinePath::segmentCount() const {
  const int n = static_cast<int>(world_.size());
  if (n < 2) return 0;
  return built_closed_ ? n : n - 1;
}

CurvePoint SplinePath::Curve(int segment, float u) const {
  const int n = static_cast<int>(world_.size());
  // The open ends read a second point, so Curve needs at least two; callers make sure that there
  // is a segment.
  auto at = [&](int i) -> glm::vec3 {
    // The second modulo brings negative indices into range: with n = 4, i = -1 gives (-1 + 4) % 4
    // = 3.
    if (built_closed_) return world_[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * world_[0] - world_[1];  // reflected: the curve leaves the first point straight
    if (i >= n) return 2.0f * world_[static_cast<size_t>(n - 1)] - world_[static_cast<size_t>(n - 2)];
    return world_[static_cast<size_t>(i)];
  };
  return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), u, built_alpha_);
}

void SplinePath::Refresh() const {
  const uint32_t version = transform().version();
  const int samples = std::clamp(samplesPerSegment, 1, kMaxSamplesPerSegment);
  // Points in world space do not depend on the transform, so its movement alone is no reason to
  // rebuild.
  const bool moved = !worldSpace && version != built_version_;
  if (!dirty_ && !moved && built_world_ == worldSpace && built_closed_ == closed && built_alpha_ == alpha &&
      built_samples_ == samples)
    return;
  dirty_ = false;
  built_version_ = version;
  built_world_ = worldSpace;
  // With fewer than three points the path is treated as open.
  built_closed_ = closed && points_.size() >= 3;
  built_alpha_ = alpha;
  built_samples_ = samples;
  world_.resize(points_.size());
  for (size_t i = 0; i < points_.size(); ++i)
    world_[i] = worldSpace ? points_[i] : transform().TransformPoint(points_[i]);
  const int segments = segmentCount();
  // One entry per sample plus the leading 0: 3 segments of 32 samples take 97. Without segments
  // the single 0 makes the length 0.
  table_.resize(static_cast<size_t>(segments * samples + 1));
  table_[0] = 0.0f;
  glm::vec3 prev = segments > 0 ? world_[0] : glm::vec3(0.0f);
  size_t k = 1;
  for (int s = 0; s < segments; ++s)
    for (int j = 1; j <= samples; ++j) {
      const glm::vec3 p = Curve(s, static_cast<float>(j) / static_cast<float>(samples)).position;
      // Sums straight chords between samples, which comes closer to the true arc length as the
      // samples increase.
      table_[k] = table_[k - 1] + glm::length(p - prev);
      prev = p;
      ++k;
    }
}

float SplinePath::length() const {
  Refresh();
  return table_.empty() ? 0.0f : table_.back();
}

PathSample SplinePath::Evaluate(float distance) const {
  Refresh();
  PathSample out;
  if (world_.empty()) {
    out.position = transform().position();
    out.tangent = transform().forward();
    return out;
  }
  const int segments = segmentCount();
  if (segments == 0) {
    out.position = world_[0];
    out.tangent = transform().forward();
    return out;
  }
  const float total = table_.back();
  float s = distance;
  if (built_closed_ && total > 0.0f) {
    // fmod keeps the sign, hence the shift below: on a length of 10, -1 becomes 9 and exactly 10
    // becomes 0.
    s = std::fmod(s, total);
    if (s < 0.0f) s += total;
  } else {
    s = std::clamp(s, 0.0f, total);
  }
  // The sample interval holding s, then the curve parameter by linear interpolation inside it.
  const auto hi = std::upper_bound(table_.begin(), table_.end(), s);
  // upper_bound finds the first entry above s, so the interval starts one entry earlier.
  size_t k = hi == table_.begin() ? 0 : static_cast<size_t>(hi - table_.begin()) - 1;
  // At the full length that would be the last entry, which starts no interval, so the last real
  // interval is used.
  k = std::min(k, table_.size() - 2);
  const float span = table_[k + 1] - table_[k];
  const float f = span > 0.0f ? std::clamp((s - table_[k]) / span, 0.0f, 1.0f) : 0.0f;
  const int samples = built_samples_;
  // With 32 samples, k = 40 and f = 0.5 give segment 1 and u = 8.5 / 32 = 0.265625.
  const int segment = static_cast<int>(k) / samples;
  const float u = (static_cast<float>(static_cast<int>(k) % samples) + f) / static_cast<float>(samples);
  const CurvePoint c = Curve(segment, u);
  out.position = c.position;
  const float d = glm::length(c.derivative);
  if (d > 1e-6f) {
    out.tangent = c.derivative / d;
  } else {
    // Where the derivative vanishes, the direction across the whole segment stands in, and the
    // object's forward if that has no length either.
    const glm::vec3 chord = Curve(segment, 1.0f).position - Curve(segment, 0.0f).position;
    const float l = glm::length(chord);
    out.tangent = l > 1e-6f ? chord / l : transform().forward();
  }
  return out;
}

// On a closed path the fraction 1 wraps to the start.
PathSample SplinePath::EvaluateNormalized(float fraction) const { return Evaluate(fraction * length()); }

RK_REGISTER(SplinePath) {
  r.field("worldSpace", &SplinePath::worldSpace);
  r.field("closed", &SplinePath::closed);
  r.field("alpha", &SplinePath::alpha);
  r.field("samplesPerSegment", &SplinePath::samplesPerSegment);
  r.property("pointCount", [](const SplinePath& p) { return p.pointCount(); });
  r.property("length", [](const SplinePath& p) { return p.length(); });
}

}  // namespace rk
