// Flat-shaded shapes: each triangle its own corners, all carrying that triangle's outward normal.
#include "platform/render/flat_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

namespace rk {
namespace {

// Each flat corner is traced back to its mesh index, then its normal is checked for length,
// sharing, squareness and side. The square check alone would accept a normal pointing inwards, so
// the side needs its own test.
TEST(FlatMeshTest, EveryCornerCarriesItsTrianglesUnitNormalFacingOutwards) {
  struct Case {
    MeshShape shape;
    const char* name;
    glm::vec3 openSide;  // the side an open shape faces (0 for closed shapes)
  };
  const Case cases[] = {{MeshShape::Box, "box", {0, 0, 0}},
                        {MeshShape::Cylinder, "cylinder", {0, 0, 0}},
                        {MeshShape::Sphere, "sphere", {0, 0, 0}},
                        {MeshShape::Plane, "plane", {0, 1, 0}},
                        {MeshShape::Quad, "quad", {0, 0, -1}}};
  for (const Case& c : cases) {
    const PrimitiveMesh mesh = BuildPrimitiveMesh(c.shape, 1);
    const std::vector<FlatVertex> flat = FlatShaded(mesh);
    // Stops the test on a mismatch, because the loop below pairs flat corner t with mesh index t
    // and reads three corners at a time.
    ASSERT_EQ(flat.size(), mesh.indices.size()) << c.name;  // the shapes have no degenerate triangle
    for (size_t t = 0; t < flat.size(); t += 3) {
      const FlatVertex &a = flat[t], &b = flat[t + 1], &d = flat[t + 2];
      EXPECT_EQ(a.position, mesh.vertices[mesh.indices[t]].position) << c.name;
      EXPECT_EQ(d.uv, mesh.vertices[mesh.indices[t + 2]].uv) << c.name;
      for (const FlatVertex* v : {&a, &b, &d}) {
        EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-5f) << c.name;
        // Compared exactly, not within a tolerance: one normal is shared by the whole triangle,
        // with no smoothing across neighbours.
        EXPECT_EQ(v->normal, a.normal) << c.name << " triangle " << t / 3;
      }
      // Square to the triangle's edges.
      EXPECT_NEAR(glm::dot(a.normal, glm::normalize(b.position - a.position)), 0.0f, 1e-4f) << c.name;
      EXPECT_NEAR(glm::dot(a.normal, glm::normalize(d.position - a.position)), 0.0f, 1e-4f) << c.name;
      // A closed shape surrounds the origin, so the centroid doubles as an outward direction; an
      // open one has no inside and is held to openSide instead.
      const glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
      if (mesh.closed)
        EXPECT_GT(glm::dot(a.normal, centroid), 0.0f) << c.name << " triangle " << t / 3;
      else
        EXPECT_GT(glm::dot(a.normal, c.openSide), 0.99f) << c.name;
    }
  }
}

TEST(FlatMeshTest, TrianglesWithoutAreaAreDropped) {
  PrimitiveMesh mesh;
  // Corners 0, 1 and 3 all lie on the x axis, so their edges (1,0,0) and (2,0,0) have a zero cross
  // product, which cannot be normalized.
  mesh.vertices = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}, {{2, 0, 0}, {1, 1}}};
  mesh.indices = {0, 1, 2, 0, 1, 3, 2, 2, 2};  // a real triangle, a line, a point
  const std::vector<FlatVertex> flat = FlatShaded(mesh);
  ASSERT_EQ(flat.size(), 3u);
  // Edges (1,0,0) and (0,1,0) in index order cross to (0,0,1); reversed winding would give
  // (0,0,-1).
  EXPECT_EQ(flat[0].normal, glm::vec3(0, 0, 1));
}

}  // namespace
}  // namespace rk
