/*
 * Walks the index list three at a time and takes both the face normal and the area test from one
 * cross product.
 */
#include "platform/render/flat_mesh.h"

#include <glm/geometric.hpp>

namespace rk {

std::vector<FlatVertex> FlatShaded(const PrimitiveMesh& mesh) {
  std::vector<FlatVertex> out;
  out.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float len = glm::length(n);
    // The length is twice the triangle's area, so this also keeps the division below away from
    // zero.
    if (len < 1e-9f) continue;
    for (const MeshVertex* v : {&a, &b, &c}) out.push_back({v->position, v->uv, n / len});
  }
  return out;
}

}  // namespace rk
