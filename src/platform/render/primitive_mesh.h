#pragma once
// The unit shapes as triangle lists, built on the CPU once. Triangles wind counter-clockwise seen from
// outside (the right-handed cross product of their edges points away from the shape).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/mesh_renderer.h"

namespace rk {

struct MeshVertex {
  glm::vec3 position;
  glm::vec2 uv;  // pattern coordinates, 0..1 across each face (around and along for round shapes)
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
  float boundingRadius = 0.0f;    // of the unit shape around its centre, metres
  bool closed = true;             // false for plane and quad: drawn from both sides
};

// `detail` 0..2 sets the tessellation of the cylinder and the sphere.
PrimitiveMesh BuildPrimitiveMesh(MeshShape shape, int detail);

}  // namespace rk
