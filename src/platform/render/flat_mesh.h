#pragma once
// A unit shape ready for flat shading: every triangle gets its own three vertices carrying the triangle's
// normal, so the lighting of a face is worked out once per vertex instead of once per pixel. Internal to
// render/ (built on the CPU, tested without GL).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/primitive_mesh.h"

namespace rk {

struct FlatVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec3 normal;  // unit normal of the vertex's triangle, the side its corners wind counter-clockwise
};

// Three vertices per triangle of `mesh`, in its index order. Degenerate triangles (no area) are dropped.
std::vector<FlatVertex> FlatShaded(const PrimitiveMesh& mesh);

}  // namespace rk
