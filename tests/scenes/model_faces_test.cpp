// The models of scene 3 are built from primitives; two parts of one model whose faces lie in one plane,
// face the same way and overlap flicker in the depth test (the stripe that shimmers at a model's base).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_harness.h"

namespace rk {
namespace {

// One face of a box in world space: centre, outward unit normal, half extents along two in-plane axes.
struct Face {
  glm::vec3 centre, normal, u, v;
};

std::array<Face, 6> BoxFaces(const glm::mat4& m) {
  const glm::vec3 c{m[3]};
  const std::array<glm::vec3, 3> half{glm::vec3(m[0]) * 0.5f, glm::vec3(m[1]) * 0.5f, glm::vec3(m[2]) * 0.5f};
  std::array<Face, 6> faces{};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const float s = side == 0 ? 1.0f : -1.0f;
      const glm::vec3& h = half[static_cast<size_t>(axis)];
      faces[static_cast<size_t>(axis * 2 + side)] = {c + s * h, glm::normalize(s * h),
                                                     half[static_cast<size_t>((axis + 1) % 3)],
                                                     half[static_cast<size_t>((axis + 2) % 3)]};
    }
  return faces;
}

// Two faces in one plane facing one way whose rectangles overlap by more than a sliver (separating axes).
bool Fight(const Face& a, const Face& b) {
  constexpr float kPlane = 1e-3f;    // metres
  constexpr float kOverlap = 1e-3f;  // metres of overlap that count
  if (glm::dot(a.normal, b.normal) < 0.9999f) return false;
  if (std::fabs(glm::dot(a.normal, b.centre - a.centre)) > kPlane) return false;
  const glm::vec3 d = b.centre - a.centre;
  for (const glm::vec3& axis_raw : {a.u, a.v, b.u, b.v}) {
    const float len = glm::length(axis_raw);
    if (len < 1e-6f) continue;
    const glm::vec3 axis = axis_raw / len;
    const float ra = std::fabs(glm::dot(a.u, axis)) + std::fabs(glm::dot(a.v, axis));
    const float rb = std::fabs(glm::dot(b.u, axis)) + std::fabs(glm::dot(b.v, axis));
    if (std::fabs(glm::dot(d, axis)) >= ra + rb - kOverlap) return false;
  }
  return true;
}

TEST(ModelFacesTest, NoTwoBoxPartsOfAModelShareAFaceInTheSamePlane) {
  log::set_quiet(true);
  {
    support::GameHarness game(support::HeadlessOptions("", "3"));
    ASSERT_TRUE(game.started());
    game.Frames(1);  // the pool makes its copies before its first frame
    // A model is the parts under one object: group the boxes by their parent.
    std::map<const GameObject*, std::vector<const GameObject*>> models;
    for (const GameObject* o : game.engine().objects()) {
      const auto* r = o->GetComponent<MeshRenderer>();
      if (!r || r->shape != MeshShape::Box || !o->transform().parent()) continue;
      models[&o->transform().parent()->gameObject()].push_back(o);
    }
    ASSERT_GT(models.size(), 5u);
    int fights = 0;
    for (const auto& [model, parts] : models)
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
          const auto fa = BoxFaces(parts[i]->transform().localToWorld());
          const auto fb = BoxFaces(parts[j]->transform().localToWorld());
          for (const Face& a : fa)
            for (const Face& b : fb)
              if (Fight(a, b)) {
                ++fights;
                ADD_FAILURE() << model->name << ": \"" << parts[i]->name << "\" and \"" << parts[j]->name
                              << "\" share a face facing (" << a.normal.x << ", " << a.normal.y << ", "
                              << a.normal.z << ")";
              }
        }
    EXPECT_EQ(fights, 0);
  }
}

TEST(ModelFacesTest, TheCheckSeesTwoBoxesThatShareAFace) {
  // The fixture of the fault: a skirt as long as the body it wraps.
  glm::mat4 body(1.0f), skirt(1.0f);
  body[0] *= 2.5f;
  skirt[0] *= 2.5f;
  skirt[1] *= 0.1f;
  skirt[3] = {0.0f, -0.4f, 0.0f, 1.0f};
  bool found = false;
  for (const Face& a : BoxFaces(body))
    for (const Face& b : BoxFaces(skirt)) found = found || Fight(a, b);
  EXPECT_TRUE(found);
  skirt[0] = glm::vec4(2.56f, 0, 0, 0);
  skirt[2] = glm::vec4(0, 0, 1.02f, 0);
  found = false;
  for (const Face& a : BoxFaces(body))
    for (const Face& b : BoxFaces(skirt)) found = found || Fight(a, b);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace rk
