// The outline edges of the unit shapes: which edges become strips, and what each strip knows of the two
// faces beside it.
#include "platform/render/edge_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk {
namespace {

glm::vec3 Normal(glm::vec3 a, glm::vec3 b, glm::vec3 opposite) {
  return glm::normalize(glm::cross(b - a, opposite - a));
}

// The shapes are convex and centred, so an outward normal points away from the middle of its edge.
TEST(EdgeMeshTest, EveryFoldAndEndOfEachShapeIsOneStripWithItsFacesWoundOutwards) {
  struct Case {
    MeshShape shape;
    const char* name;
    size_t edges;  // folds of a closed shape, ends of an open one
  };
  // Detail 1 builds 20 segments around and 12 rings. A box: its 12 edges, not the face diagonals. A
  // cylinder: the side's 20 uprights and the two rims (the caps' spokes and the side's diagonals lie in
  // flat faces). A sphere: 20 x 11 along the rings and 20 x 12 up the meridians (each quad of a band is a
  // flat trapezoid, so its diagonal is left out). A plane: the 4 x 10 grid edges of its border. A quad: its
  // border.
  const Case cases[] = {{MeshShape::Box, "box", 12},
                        {MeshShape::Cylinder, "cylinder", 60},
                        {MeshShape::Sphere, "sphere", 460},
                        {MeshShape::Plane, "plane", 40},
                        {MeshShape::Quad, "quad", 4}};
  for (const Case& c : cases) {
    const PrimitiveMesh mesh = BuildPrimitiveMesh(c.shape, 1);
    const EdgeMesh edges = BuildEdgeMesh(mesh);
    EXPECT_EQ(edges.edgeCount(), c.edges) << c.name;
    ASSERT_EQ(edges.vertices.size(), edges.edgeCount() * 4) << c.name;
    ASSERT_EQ(edges.indices.size(), edges.edgeCount() * 6) << c.name;
    for (const uint16_t i : edges.indices) ASSERT_LT(i, edges.vertices.size()) << c.name;
    for (size_t e = 0; e < edges.edgeCount(); ++e) {
      const EdgeVertex& v = edges.vertices[e * 4];
      const bool open = v.corner.z > 0.5f;
      EXPECT_EQ(open, !mesh.closed) << c.name << " edge " << e;
      // The four corners: both ends, on the edge and out.
      const glm::vec3 expected[] = {
          {0, 0, v.corner.z}, {1, 0, v.corner.z}, {1, 1, v.corner.z}, {0, 1, v.corner.z}};
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(edges.vertices[e * 4 + k].corner, expected[k]) << c.name << " edge " << e;
        EXPECT_EQ(edges.vertices[e * 4 + k].a, v.a) << c.name << " edge " << e;
      }
      if (open) {
        EXPECT_EQ(v.oppositeB, v.oppositeA) << c.name << " edge " << e;
        continue;
      }
      const glm::vec3 middle = (v.a + v.b) * 0.5f;
      const glm::vec3 na = Normal(v.a, v.b, v.oppositeA), nb = Normal(v.b, v.a, v.oppositeB);
      EXPECT_GT(glm::dot(na, middle), 0.0f) << c.name << " edge " << e;
      EXPECT_GT(glm::dot(nb, middle), 0.0f) << c.name << " edge " << e;
      // A fold, never an edge inside a flat face.
      EXPECT_LT(glm::dot(na, nb), 1.0f - 1e-5f) << c.name << " edge " << e;
    }
  }
}

// The pattern coordinates of each side are that face's own at the two ends: a box repeats its corners
// per face, each with the face's 0..1 coordinates.
TEST(EdgeMeshTest, EachSideCarriesItsOwnFacesPatternCoordinatesAtBothEnds) {
  const PrimitiveMesh box = BuildPrimitiveMesh(MeshShape::Box, 0);
  const EdgeMesh edges = BuildEdgeMesh(box);
  ASSERT_EQ(edges.edgeCount(), 12u);
  // Some corner of the box at `position` whose triangle has `opposite` as a corner has coordinates `uv`.
  const auto has = [&](glm::vec3 position, glm::vec3 opposite, glm::vec2 uv) {
    for (size_t t = 0; t + 2 < box.indices.size(); t += 3) {
      bool at = false, with = false;
      glm::vec2 found{};
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& m = box.vertices[box.indices[t + static_cast<size_t>(k)]];
        if (m.position == position) {
          at = true;
          found = m.uv;
        }
        with = with || m.position == opposite;
      }
      if (at && with && found == uv) return true;
    }
    return false;
  };
  for (size_t e = 0; e < edges.edgeCount(); ++e) {
    const EdgeVertex& v = edges.vertices[e * 4];
    EXPECT_TRUE(has(v.a, v.oppositeA, {v.uvA.x, v.uvA.y})) << "edge " << e;
    EXPECT_TRUE(has(v.b, v.oppositeA, {v.uvA.z, v.uvA.w})) << "edge " << e;
    EXPECT_TRUE(has(v.a, v.oppositeB, {v.uvB.x, v.uvB.y})) << "edge " << e;
    EXPECT_TRUE(has(v.b, v.oppositeB, {v.uvB.z, v.uvB.w})) << "edge " << e;
  }
}

TEST(EdgeMeshTest, ShapesWithoutAreaGiveNoStrips) {
  PrimitiveMesh flat;
  flat.vertices = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{2, 0, 0}, {1, 1}}};
  flat.indices = {0, 1, 2};
  EXPECT_EQ(BuildEdgeMesh(flat).edgeCount(), 0u);
  EXPECT_EQ(BuildEdgeMesh(PrimitiveMesh{}).edgeCount(), 0u);
}

}  // namespace
}  // namespace rk
