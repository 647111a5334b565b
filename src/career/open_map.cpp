/*
 * Answers lookups on a map by linear search, and turns a place's edge, distance and side into a
 * world position. PlacePosition builds on EdgePoint, which builds on EdgeDirection; these index
 * the edge and node vectors directly, so the edge and both its nodes must be valid. A lookup
 * without a match gives -1, null or false. The pointers from Level and SignalAt point into the
 * map's vectors and do not survive a change to them.
 */
#include "career/open_map.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace rk {
namespace {

constexpr std::array<std::pair<PlaceKind, std::string_view>, 9> kKindNames{{
    {PlaceKind::Spawn, "spawn"},
    {PlaceKind::Stop, "stop"},
    {PlaceKind::Fuel, "fuel"},
    {PlaceKind::Repair, "repair"},
    {PlaceKind::Toll, "toll"},
    {PlaceKind::Light, "light"},
    {PlaceKind::LightZone, "lightZone"},
    {PlaceKind::Coin, "coin"},
    {PlaceKind::Checkpoint, "checkpoint"},
}};

// Takes the first match, so with a duplicated name the earlier entry wins.
template <class T>
int FindByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string_view PlaceKindName(PlaceKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "?";
}

// Writes kind only on a match, so a caller's default survives an unknown name.
bool ParsePlaceKind(std::string_view name, PlaceKind& kind) {
  for (const auto& [k, n] : kKindNames) {
    if (n == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

int OpenMap::FindNode(std::string_view name) const { return FindByName(nodes, name); }
int OpenMap::FindEdge(std::string_view name) const { return FindByName(edges, name); }
int OpenMap::FindPlace(std::string_view name) const { return FindByName(places, name); }

const MapLevel* OpenMap::Level(int number) const {
  for (const MapLevel& l : levels)
    if (l.number == number) return &l;
  return nullptr;
}

const MapSignal* OpenMap::SignalAt(int node) const {
  for (const MapSignal& s : signals)
    if (s.node == node) return &s;
  return nullptr;
}

float OpenMap::RouteLength(const std::vector<int>& route) const {
  float total = 0.0f;
  for (int e : route)
    if (e >= 0 && static_cast<size_t>(e) < edges.size()) total += edges[static_cast<size_t>(e)].length;
  return total;
}

glm::vec3 OpenMap::EdgeDirection(int edge) const {
  const MapEdge& e = edges[static_cast<size_t>(edge)];
  const MapNode& a = nodes[static_cast<size_t>(e.from)];
  const MapNode& b = nodes[static_cast<size_t>(e.to)];
  const glm::vec3 d(b.x - a.x, 0.0f, b.z - a.z);
  const float len = glm::length(d);
  // Nodes at the same spot give no direction; +z stands in, which avoids dividing by zero.
  return len > 0.0f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 OpenMap::EdgePoint(int edge, float distance) const {
  const MapEdge& e = edges[static_cast<size_t>(edge)];
  const MapNode& a = nodes[static_cast<size_t>(e.from)];
  return glm::vec3(a.x, 0.0f, a.z) + EdgeDirection(edge) * distance;
}

glm::vec3 OpenMap::PlacePosition(const MapPlace& place) const {
  const glm::vec3 dir = EdgeDirection(place.edge);
  // Right of the driving direction on the ground plane (x east, z north): (dir.z, 0, -dir.x).
  const glm::vec3 right(dir.z, 0.0f, -dir.x);
  // Side places stand in the middle of that side's lane, where the rickshaw drives through them.
  const float across = roadWidth * 0.25f;
  // With an 8 m road, across is 2 m: on an edge heading north, right is +x, so side -1 puts the
  // place 2 m west of the centre line and side 0 on it.
  glm::vec3 p = EdgePoint(place.edge, place.distance) + right * (across * static_cast<float>(place.side));
  if (place.kind == PlaceKind::Light) p += dir * lightVolumeOffset;
  if (place.kind == PlaceKind::Stop || place.kind == PlaceKind::Fuel || place.kind == PlaceKind::Repair ||
      place.kind == PlaceKind::Spawn)
    p.y = rideHeight;
  return p;
}

}  // namespace rk
