/*
 * Builds each unit shape as an indexed triangle list around the origin, together with the radius
 * of the sphere that encloses it. The shape value picks a builder, which appends vertices first
 * and then indices that point back at them. Corners that share a position but need different
 * texture coordinates are stored more than once, so a pattern can restart at an edge or a seam.
 * Nothing is kept between calls: each one returns a fresh mesh.
 */
#include "platform/render/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace rk {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The index the next pushed vertex will get, so it has to be read before the pushes it is the base
// for. Indices are 16 bits wide; the largest mesh built here, the sphere at detail 2, has 17 x 33
// = 561 vertices.
uint16_t Index(const PrimitiveMesh& m) { return static_cast<uint16_t>(m.vertices.size()); }

// A planar quad a-b-c-d, counter-clockwise seen from the side it faces.
void AddQuad(PrimitiveMesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  const uint16_t base = Index(m);
  m.vertices.push_back({a, {0.0f, 0.0f}});
  m.vertices.push_back({b, {1.0f, 0.0f}});
  m.vertices.push_back({c, {1.0f, 1.0f}});
  m.vertices.push_back({d, {0.0f, 1.0f}});
  // Split along the a-c diagonal, both halves keeping the winding of a-b-c-d. The second face of a
  // box has base 4 and gets 4, 5, 6 and 4, 6, 7.
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

PrimitiveMesh Box() {
  PrimitiveMesh m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
  m.boundingRadius = std::sqrt(3.0f) * h;
  return m;
}

// A grid so that per-vertex fog still varies across a large ground plane.
PrimitiveMesh Plane() {
  PrimitiveMesh m;
  constexpr int kCells = 10;
  constexpr float kSize = 10.0f;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
      m.vertices.push_back({{(u - 0.5f) * kSize, 0.0f, (v - 0.5f) * kSize}, {u, v}});
    }
  }
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      // A row holds kCells + 1 = 11 vertices, so cell i = 2, j = 1 has a = 13, b = 14, c = 24 and
      // d = 25.
      const auto a = static_cast<uint16_t>(j * (kCells + 1) + i);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + kCells + 1);
      const auto d = static_cast<uint16_t>(c + 1);
      // Facing +y: (c - a) x (b - a) points up.
      for (uint16_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
  }
  // Half the diagonal of the square, about 7.07.
  m.boundingRadius = kSize * std::sqrt(0.5f);
  m.closed = false;
  return m;
}

PrimitiveMesh Quad() {
  PrimitiveMesh m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, 0.0f}, {-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f});  // faces -z
  m.boundingRadius = std::sqrt(2.0f) * h;
  m.closed = false;
  return m;
}

PrimitiveMesh Cylinder(int segments) {
  PrimitiveMesh m;
  const float r = 0.5f, h = 1.0f;
  // Side: a ring of quads; the seam repeats its first column so u runs 0..1.
  const uint16_t side = Index(m);
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTau;
    // The minus on z makes the angle run counter-clockwise seen from above. The index orders of
    // the side and the caps rely on that direction.
    const glm::vec3 p{r * std::cos(a), 0.0f, -r * std::sin(a)};
    m.vertices.push_back({p + glm::vec3(0, -h, 0), {u, 0.0f}});
    m.vertices.push_back({p + glm::vec3(0, h, 0), {u, 1.0f}});
  }
  for (int i = 0; i < segments; ++i) {
    // Bottom and top vertices alternate, so a column takes two indices: the first quad has b0 = 0,
    // t0 = 1, b1 = 2, t1 = 3.
    const auto b0 = static_cast<uint16_t>(side + 2 * i), t0 = static_cast<uint16_t>(b0 + 1);
    const auto b1 = static_cast<uint16_t>(b0 + 2), t1 = static_cast<uint16_t>(b0 + 3);
    for (uint16_t k : {b0, b1, t1, b0, t1, t0}) m.indices.push_back(k);
  }
  // Caps: fans around a centre vertex.
  for (const float y : {h, -h}) {
    // The caps get their own rim vertices, since their coordinates map a disc around (0.5, 0.5)
    // instead of the side's strip.
    const uint16_t centre = Index(m);
    m.vertices.push_back({{0.0f, y, 0.0f}, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
      const float a = static_cast<float>(i) / static_cast<float>(segments) * kTau;
      m.vertices.push_back(
          {{r * std::cos(a), y, -r * std::sin(a)}, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}});
    }
    for (int i = 0; i < segments; ++i) {
      const auto p0 = static_cast<uint16_t>(centre + 1 + i);
      // The modulo closes the fan: with 12 segments the last wedge joins rim vertices 11 and 0.
      const auto p1 = static_cast<uint16_t>(centre + 1 + (i + 1) % segments);
      if (y > 0)
        for (uint16_t k : {centre, p0, p1}) m.indices.push_back(k);
      else
        for (uint16_t k : {centre, p1, p0}) m.indices.push_back(k);
    }
  }
  m.boundingRadius = std::sqrt(r * r + h * h);
  return m;
}

PrimitiveMesh Sphere(int rings, int segments) {
  PrimitiveMesh m;
  const float r = 0.5f;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    const float polar = v * std::numbers::pi_v<float>;  // 0 at the bottom pole
    // At the poles the ring radius shrinks to zero, so a whole row of vertices meets in one point
    // and differs only in u.
    const float y = -r * std::cos(polar), ring = r * std::sin(polar);
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float a = u * kTau;
      m.vertices.push_back({{ring * std::cos(a), y, -ring * std::sin(a)}, {u, v}});
    }
  }
  const int row = segments + 1;
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<uint16_t>(j * row + i), b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
      // Degenerate triangles at the poles are skipped.
      if (j != 0)
        for (uint16_t k : {a, b, d}) m.indices.push_back(k);
      // In the top row c and d coincide at the pole, so just the a-b-d half has an area.
      if (j != rings - 1)
        for (uint16_t k : {a, d, c}) m.indices.push_back(k);
    }
  }
  m.boundingRadius = r;
  return m;
}

}  // namespace

PrimitiveMesh BuildPrimitiveMesh(MeshShape shape, int detail) {
  // Out-of-range details take the nearest level: -1 builds 12 segments, 7 builds 32.
  detail = std::clamp(detail, 0, 2);
  constexpr std::array<int, 3> kSegments{12, 20, 32};
  constexpr std::array<int, 3> kRings{8, 12, 16};
  const int seg = kSegments[static_cast<size_t>(detail)];
  switch (shape) {
    case MeshShape::Box:
      return Box();
    case MeshShape::Cylinder:
      return Cylinder(seg);
    case MeshShape::Sphere:
      return Sphere(kRings[static_cast<size_t>(detail)], seg);
    case MeshShape::Plane:
      return Plane();
    case MeshShape::Quad:
      return Quad();
  }
  // Reached only by a value outside the enum.
  return Box();
}

}  // namespace rk
