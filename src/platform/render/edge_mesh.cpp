#include "platform/render/edge_mesh.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <utility>

namespace rk {
namespace {

// Corners are shared between faces by position, not by index: the shapes repeat a corner for each face
// that needs its own pattern coordinates.
using Key = std::array<long, 3>;
Key KeyOf(glm::vec3 p) {
  constexpr float kGrid = 1e5f;  // far finer than any corner spacing of a unit shape
  return {std::lround(p.x * kGrid), std::lround(p.y * kGrid), std::lround(p.z * kGrid)};
}

struct Side {
  glm::vec3 a, b, opposite;  // (a, b, opposite) winds counter-clockwise seen from outside
  glm::vec2 uvA, uvB;
  glm::vec3 normal;
};

struct Edge {
  Side first{};
  Side second{};
  int sides = 0;
};

bool Coplanar(const Side& s, const Side& t) { return glm::dot(s.normal, t.normal) > 1.0f - 1e-5f; }

}  // namespace

EdgeMesh BuildEdgeMesh(const PrimitiveMesh& mesh) {
  std::map<std::pair<Key, Key>, Edge> edges;
  std::vector<std::pair<Key, Key>> order;  // first-seen order, so the strips come out the same every time
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::array<const MeshVertex*, 3> v{&mesh.vertices[mesh.indices[t]],
                                             &mesh.vertices[mesh.indices[t + 1]],
                                             &mesh.vertices[mesh.indices[t + 2]]};
    const glm::vec3 n = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
    const float len = glm::length(n);
    if (len < 1e-9f) continue;
    for (int i = 0; i < 3; ++i) {
      const MeshVertex& a = *v[static_cast<size_t>(i)];
      const MeshVertex& b = *v[static_cast<size_t>((i + 1) % 3)];
      const MeshVertex& o = *v[static_cast<size_t>((i + 2) % 3)];
      const Side side{a.position, b.position, o.position, a.uv, b.uv, n / len};
      const Key ka = KeyOf(a.position), kb = KeyOf(b.position);
      const auto key = ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
      auto [it, fresh] = edges.try_emplace(key);
      if (fresh) order.push_back(key);
      Edge& e = it->second;
      if (e.sides == 0)
        e.first = side;
      else if (e.sides == 1)
        e.second = side;
      if (e.sides < 2) ++e.sides;
    }
  }

  EdgeMesh out;
  for (const auto& key : order) {
    const Edge& e = edges.at(key);
    if (e.sides == 2 && Coplanar(e.first, e.second)) continue;
    const bool open = e.sides == 1;
    // The second side runs the other way round its triangle; seen from the first side's direction its
    // corners are b, a.
    const Side& s = e.first;
    const Side& t = open ? e.first : e.second;
    EdgeVertex base{};
    base.a = s.a;
    base.b = s.b;
    base.oppositeA = s.opposite;
    base.oppositeB = t.opposite;
    base.uvA = {s.uvA, s.uvB};
    // The second triangle's coordinates at the first side's a and b (its own corners are reversed).
    base.uvB = open ? base.uvA : glm::vec4{t.uvB, t.uvA};
    const auto first = static_cast<uint16_t>(out.vertices.size());
    for (const glm::vec2 c : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0, 1}}) {
      EdgeVertex corner = base;
      corner.corner = {c.x, c.y, open ? 1.0f : 0.0f};
      out.vertices.push_back(corner);
    }
    for (const uint16_t i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(static_cast<uint16_t>(first + i));
  }
  return out;
}

}  // namespace rk
