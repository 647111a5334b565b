// The unit shapes: closed ones wind outwards, every index is in range, sizes are the documented ones.
#include "platform/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk {
namespace {

// One shape and the half sizes its mesh must reach. A flat shape has 0 on the axis it has no
// thickness in: y for the plane, z for the quad.
struct ShapeCase {
  MeshShape shape;
  const char* name;
  glm::vec3 extent;  // half size along each axis
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, IndicesAreInRangeAndTheBoundsAreTheUnitShape) {
  // A higher detail may change the triangles but not the size, so all three details are held to
  // the same extent.
  for (int detail = 0; detail <= 2; ++detail) {
    const PrimitiveMesh m = BuildPrimitiveMesh(GetParam().shape, detail);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    glm::vec3 hi{0.0f};
    for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
      // The greatest distance from the origin along each axis, whichever sign it has: a box from
      // -0.5 to 0.5 gives 0.5.
      hi = glm::max(hi, glm::abs(v.position));
      EXPECT_LE(glm::length(v.position), m.boundingRadius + 1e-4f);
      EXPECT_GE(v.uv.x, 0.0f);
      EXPECT_LE(v.uv.y, 1.0f);
    }
    EXPECT_NEAR(hi.x, GetParam().extent.x, 1e-4f);
    EXPECT_NEAR(hi.y, GetParam().extent.y, 1e-4f);
    EXPECT_NEAR(hi.z, GetParam().extent.z, 1e-4f);
  }
}

TEST_P(PrimitiveMeshTest, ClosedShapesWindOutwardsAndOpenOnesFaceTheirSide) {
  const PrimitiveMesh m = BuildPrimitiveMesh(GetParam().shape, 1);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                    c = m.vertices[m.indices[t + 2]].position;
    // By the right-hand rule the normal points to the side from which a, b, c run
    // counter-clockwise. Its length is twice the triangle's area, so 0 means a degenerate
    // triangle.
    const glm::vec3 n = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(n), 0.0f) << "degenerate triangle " << t / 3;
    const glm::vec3 centroid = (a + b + c) / 3.0f;
    if (m.closed) {
      // The origin lies inside these convex shapes, so the direction to a triangle's centroid also
      // points outwards.
      EXPECT_GT(glm::dot(n, centroid), 0.0f) << GetParam().name << " triangle " << t / 3;
    } else if (GetParam().shape == MeshShape::Plane) {
      // An open shape has no inside, so its side is fixed: the plane faces up, the quad towards
      // negative z.
      EXPECT_GT(n.y, 0.0f);
    } else {
      EXPECT_LT(n.z, 0.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(ShapeCase{MeshShape::Box, "box", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{MeshShape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Plane, "plane", {5.0f, 0.0f, 5.0f}},
                                           ShapeCase{MeshShape::Quad, "quad", {0.5f, 0.5f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rk
