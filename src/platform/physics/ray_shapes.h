#pragma once
// The exact ray tests against one shape, shared by the physics world's rays and the Bullet-only yardstick
// (bullet_reference_scene.cpp), so that both sides do the same work per broadphase candidate.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

namespace rk {

// Entry distance of the ray (origin o, unit direction d, both in the box's frame) into a box of half extents
// h centred on the origin, and the entry face's normal. False when it misses or starts inside.
inline bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& t_hit,
                   glm::vec3& normal) {
  float t_in = -std::numeric_limits<float>::infinity();
  float t_out = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_in) {
      t_in = t1;
      axis = i;
    }
    t_out = std::min(t_out, t2);
    if (t_in > t_out) return false;
  }
  if (axis < 0 || t_in < 0.0f) return false;  // behind the origin, or the origin is inside
  t_hit = t_in;
  normal = glm::vec3(0.0f);
  normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// The same for a box centred at `centre` with the world axes `axes` (columns: its local x, y, z); the normal
// comes back in world space.
inline bool RayOrientedBox(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& centre,
                           const glm::mat3& axes, const glm::vec3& h, float& t_hit, glm::vec3& normal) {
  const glm::vec3 rel = origin - centre;
  const glm::vec3 o_local(glm::dot(axes[0], rel), glm::dot(axes[1], rel), glm::dot(axes[2], rel));
  const glm::vec3 d_local(glm::dot(axes[0], dir), glm::dot(axes[1], dir), glm::dot(axes[2], dir));
  glm::vec3 n_local;
  if (!RayBox(o_local, d_local, h, t_hit, n_local)) return false;
  normal = axes * n_local;
  return true;
}

// Entry distance into a sphere of radius r centred at c. False when it misses or starts inside.
inline bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t_hit) {
  const glm::vec3 oc = o - c;
  const float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0.0f) return false;
  const float b = glm::dot(oc, d);
  if (b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t_hit = std::max(-b - std::sqrt(disc), 0.0f);
  return true;
}

}  // namespace rk
