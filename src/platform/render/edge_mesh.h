#pragma once
// The edges of a unit shape, ready for drawing smoothed outlines: every edge where the surface folds (or
// ends, on an open shape) becomes a strip of four corners that the edge pass keeps on screen only while
// the edge is an outline of the shape as seen (one neighbouring face towards the viewer, the other away),
// widened by about a pixel outwards and faded across, so the staircase of the outline blends into what
// lies behind. Edges inside a flat face (the diagonal of a quad, the cells of a grid) are left out: they
// are never an outline. Internal to render/ (built on the CPU, tested without GL).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/primitive_mesh.h"

namespace rk {

// One corner of an edge's strip. Every corner of an edge carries the whole edge; the corner picks which
// end (`corner.x` 0 at `a`, 1 at `b`) and which side of the strip (`corner.y` 0 on the edge, 1 outside).
struct EdgeVertex {
  glm::vec3 a, b;
  // The corner opposite the edge in each neighbouring triangle: (a, b, oppositeA) winds counter-clockwise
  // seen from outside, and so does (b, a, oppositeB). On an edge where an open shape ends, oppositeB
  // repeats oppositeA and `corner.z` is 1.
  glm::vec3 oppositeA, oppositeB;
  glm::vec4 uvA;  // pattern coordinates of that triangle at a (xy) and b (zw)
  glm::vec4 uvB;
  glm::vec3 corner;
};

struct EdgeMesh {
  std::vector<EdgeVertex> vertices;  // four per edge
  std::vector<uint16_t> indices;     // six per edge: the strip's two triangles
  size_t edgeCount() const { return vertices.size() / 4; }
};

// The folding and ending edges of `mesh`. Triangles of no area are skipped; an edge shared by more than
// two triangles (nothing the shape builders make) keeps its first two.
EdgeMesh BuildEdgeMesh(const PrimitiveMesh& mesh);

}  // namespace rk
