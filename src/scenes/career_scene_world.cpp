#include "scenes/career_scene_world.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "career/coin_effect.h"
#include "career/light_zones.h"
#include "career/map_rules.h"
#include "career/open_map.h"
#include "career/toll_barrier.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/tags.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/endless_scene_shapes.h"

namespace rk {
namespace {

constexpr glm::vec4 kGrass{0.36f, 0.52f, 0.30f, 1.0f};
constexpr glm::vec4 kKerb{0.78f, 0.76f, 0.70f, 1.0f};
constexpr glm::vec4 kBuilding{0.80f, 0.66f, 0.52f, 1.0f};
constexpr glm::vec4 kStopColour{0.95f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 kFuelColour{0.20f, 0.70f, 0.95f, 1.0f};
constexpr glm::vec4 kRepairColour{0.95f, 0.45f, 0.20f, 1.0f};
constexpr glm::vec4 kCoinColour{1.0f, 0.85f, 0.10f, 1.0f};
constexpr glm::vec4 kBooth{0.55f, 0.58f, 0.62f, 1.0f};
constexpr glm::vec4 kArmStripe{0.92f, 0.20f, 0.16f, 1.0f};

constexpr float kKerbWidth = 0.4f;        // m
constexpr float kKerbWallHeight = 1.2f;   // m of the kerb's collider: up to the rickshaw's chassis
constexpr float kBuildingSetback = 9.0f;  // m from the road's centre line to a building's
constexpr float kBuildingGap = 30.0f;     // m between buildings along a road
constexpr float kGroundTile = 400.0f;     // m, the most a ground tile spans (its grid cells are a tenth)
constexpr float kPlaneSize = 10.0f;       // m, the plane primitive's side
constexpr float kArrowGap = 40.0f;        // m between the arrows of a one-way stretch
constexpr glm::vec4 kMarking{0.95f, 0.95f, 0.92f, 1.0f};

// A solid or trigger box at a world pose.
GameObject* Block(Engine& e, GameObject* parent, const std::string& name, glm::vec3 centre, float yaw,
                  glm::vec3 size, glm::vec4 colour, bool solid, bool trigger) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  o->transform().setPosition(centre);
  o->transform().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  if (colour.a > 0.0f) shapes::Part(o, name + "Mesh", MeshShape::Box, {0, 0, 0}, size, colour);
  if (solid || trigger) {
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
  }
  return o;
}

float Yaw(const glm::vec3& dir) { return std::atan2(dir.x, dir.z); }

void BuildEdge(Engine& e, GameObject* root, const OpenMap& m, int index) {
  const MapEdge& edge = m.edges[static_cast<size_t>(index)];
  const glm::vec3 dir = m.EdgeDirection(index);
  const glm::vec3 right(dir.z, 0.0f, -dir.x);
  const glm::vec3 mid = m.EdgePoint(index, edge.length * 0.5f);
  const float yaw = Yaw(dir);
  // The road runs a road width past each node so that crossings are paved.
  const float length = edge.length + m.roadWidth;
  Block(e, root, edge.name + "Road", mid + glm::vec3(0, -0.05f, 0), yaw, {m.roadWidth, 0.1f, length},
        shapes::kAsphalt, true, false);
  // Kerbs stop short of the crossings.
  const float kerb_length = std::max(edge.length - m.roadWidth - 2.0f, 1.0f);
  for (int side : {-1, 1}) {
    const glm::vec3 at = mid + right * (static_cast<float>(side) * (m.roadWidth + kKerbWidth) * 0.5f) +
                         glm::vec3(0, m.kerbHeight * 0.5f, 0);
    GameObject* kerb = Block(e, root, edge.name + (side < 0 ? "KerbLeft" : "KerbRight"), at, yaw,
                             {kKerbWidth, m.kerbHeight, kerb_length}, kKerb, true, false);
    kerb->tag = tags::kRoadside;
    // The kerb's collider stands as a low wall: the chassis rides above a kerb's height, so a kerb as
    // low as it is drawn would never be hit.
    if (auto* wall = kerb->GetComponent<BoxCollider>()) {
      wall->size = {wall->size.x, kKerbWallHeight, wall->size.z};
      wall->center = {wall->center.x, (kKerbWallHeight - m.kerbHeight) * 0.5f, wall->center.z};
    }
  }
  // One-way stretches carry arrows on the road, pointing the way they are driven.
  if (edge.oneWay) {
    for (float d = kArrowGap * 0.5f; d < edge.length - kArrowGap * 0.25f; d += kArrowGap) {
      for (int side : {-1, 1}) {
        GameObject* stroke = e.CreateObject(edge.name + "OneWayArrow", &root->transform());
        stroke->transform().setPosition(m.EdgePoint(index, d) + right * (0.45f * static_cast<float>(side)) +
                                        glm::vec3(0, 0.02f, 0));
        stroke->transform().setRotation(
            glm::angleAxis(yaw + glm::radians(35.0f) * static_cast<float>(side), glm::vec3(0, 1, 0)));
        shapes::Part(stroke, edge.name + "OneWayArrowMesh", MeshShape::Box, {0, 0, 0}, {0.3f, 0.02f, 1.6f},
                     kMarking);
      }
    }
  }
  for (float d = kBuildingGap; d < edge.length - kBuildingGap * 0.5f; d += kBuildingGap) {
    for (int side : {-1, 1}) {
      const float h = 6.0f + std::fmod(d * 0.37f + static_cast<float>(index * 5 + side), 7.0f);
      const glm::vec3 at = m.EdgePoint(index, d) +
                           right * (static_cast<float>(side) * (kBuildingSetback + 5.0f)) +
                           glm::vec3(0, h * 0.5f, 0);
      Block(e, root, edge.name + "Building", at, yaw, {8.0f, h, 12.0f}, kBuilding, true, false);
    }
  }
}

glm::vec4 PlaceColour(PlaceKind k) {
  switch (k) {
    case PlaceKind::Stop:
      return kStopColour;
    case PlaceKind::Fuel:
      return kFuelColour;
    case PlaceKind::Repair:
      return kRepairColour;
    case PlaceKind::Coin:
      return kCoinColour;
    default:
      return {0, 0, 0, 0};
  }
}

Rgba Colour(const glm::vec3& c) { return {c.r, c.g, c.b, 1.0f}; }

// A toll plaza: a booth at the left kerb and an arm across the road, lifted while the rickshaw is in the
// plaza's volume (its animator's "ToolPlaza" state) and lowered when it leaves ("ToolPlazaidle").
void DressToll(Engine& e, GameObject* v, const OpenMap& m) {
  auto* anim = v->AddComponent<Animator>();
  anim->AddState("ToolPlazaidle", 1.0f, true);
  anim->AddState("ToolPlaza", 1.0f, true);
  anim->defaultState = "ToolPlazaidle";
  const float half = m.roadWidth * 0.5f;
  shapes::Part(v, "Booth", MeshShape::Box, {-half - 1.5f, 0.5f, 0}, {2.0f, 3.0f, 3.0f}, kBooth);
  GameObject* pivot = e.CreateObject("TollArm", &v->transform());
  pivot->transform().setLocalPosition({-half, 0.1f, -2.5f});
  shapes::Part(pivot, "TollArmMesh", MeshShape::Box, {half, 0, 0}, {m.roadWidth, 0.15f, 0.15f}, kArmStripe);
  v->AddComponent<TollBarrier>()->arm = pivot;
}

}  // namespace

std::string PlaceTag(int kind) {
  switch (static_cast<PlaceKind>(kind)) {
    case PlaceKind::Stop:
      return "Stop";
    case PlaceKind::Fuel:
      return "Fuelstation";
    case PlaceKind::Repair:
      return "RepairPoint";
    case PlaceKind::Toll:
      return "ToolPlaza";
    case PlaceKind::Light:
      return "redlight";
    case PlaceKind::LightZone:
      return "LightZone";
    case PlaceKind::Coin:
      return "Coin";
    case PlaceKind::Checkpoint:
      return "CheckPoint";
    case PlaceKind::Spawn:
      return "Untagged";
  }
  return "Untagged";
}

std::string PlaceTagOf(const MapPlace& p) {
  if (p.kind == PlaceKind::Checkpoint)
    return p.checkpoint == "repair" ? "CheckPointRepair" : "CheckPointFuel";
  return PlaceTag(static_cast<int>(p.kind));
}

bool FollowsInChain(const OpenMap& m, int place) {
  const MapPlace& p = m.places[static_cast<size_t>(place)];
  if (p.chain.empty()) return false;
  for (int i = 0; i < place; ++i)
    if (m.places[static_cast<size_t>(i)].chain == p.chain) return true;
  return false;
}

GameObject* BuildOpenMapWorld(Engine& e, const OpenMap& m) {
  GameObject* root = e.CreateObject("OpenMap");
  // The ground covers the nodes' extent and a margin round it.
  float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const MapNode& n = m.nodes[i];
    x0 = i ? std::min(x0, n.x) : n.x;
    x1 = i ? std::max(x1, n.x) : n.x;
    z0 = i ? std::min(z0, n.z) : n.z;
    z1 = i ? std::max(z1, n.z) : n.z;
  }
  constexpr float kMargin = 200.0f;  // m of fields beyond the outermost roads
  const glm::vec3 ground_size{x1 - x0 + 2.0f * kMargin, 0.2f, z1 - z0 + 2.0f * kMargin};
  GameObject* ground = e.CreateObject("Ground", &root->transform());
  ground->transform().setPosition({(x0 + x1) * 0.5f, -0.2f, (z0 + z1) * 0.5f});
  ground->AddComponent<BoxCollider>()->size = ground_size;
  // Drawn as tiles of fine grids: fog is shaded per vertex, and one face of a kilometre and more would
  // take the fog of its far corners everywhere and vanish into the sky.
  const int tiles_x = std::max(1, static_cast<int>(std::ceil(ground_size.x / kGroundTile)));
  const int tiles_z = std::max(1, static_cast<int>(std::ceil(ground_size.z / kGroundTile)));
  const float tile_x = ground_size.x / static_cast<float>(tiles_x),
              tile_z = ground_size.z / static_cast<float>(tiles_z);
  for (int i = 0; i < tiles_x; ++i)
    for (int k = 0; k < tiles_z; ++k)
      shapes::Part(ground, "GroundMesh", MeshShape::Plane,
                   {(static_cast<float>(i) + 0.5f) * tile_x - ground_size.x * 0.5f, 0.1f,
                    (static_cast<float>(k) + 0.5f) * tile_z - ground_size.z * 0.5f},
                   {tile_x / kPlaneSize, 1.0f, tile_z / kPlaneSize}, kGrass);
  // The city's own light, which the scene returns to on leaving a light zone.
  GameObject* city_light = e.CreateObject("CityLight", &root->transform());
  auto* city = city_light->AddComponent<LightSetter>();
  city->color = Colour(MapPlace{}.fog);
  city->lightcolor = Colour(MapPlace{}.sun);
  for (size_t i = 0; i < m.edges.size(); ++i) BuildEdge(e, root, m, static_cast<int>(i));

  GameObject* places = e.CreateObject("Places", &root->transform());
  std::map<std::string, coineffect*> last_of_chain;
  for (const MapPlace& p : m.places) {
    if (p.kind == PlaceKind::Spawn) continue;
    const glm::vec3 dir = m.EdgeDirection(p.edge);
    const bool across = p.side == 0;
    const float width = across ? m.roadWidth : m.roadWidth * 0.5f;
    const float height = p.kind == PlaceKind::Coin ? 1.0f : 2.0f;
    glm::vec3 at = m.PlacePosition(p);
    if (p.kind != PlaceKind::Stop && p.kind != PlaceKind::Fuel && p.kind != PlaceKind::Repair)
      at.y = height * 0.5f;
    GameObject* v =
        Block(e, places, p.name, at, Yaw(dir), {width, height, p.length}, {0, 0, 0, 0}, false, true);
    // Drawn as a marking on the road (coins as themselves); the volume above it is invisible.
    if (const glm::vec4 colour = PlaceColour(p.kind); colour.a > 0.0f) {
      const bool coin = p.kind == PlaceKind::Coin;
      shapes::Part(v, p.name + "Mark", coin ? MeshShape::Sphere : MeshShape::Box,
                   {0, coin ? 0.0f : 0.03f - at.y, 0},
                   coin ? glm::vec3(0.8f) : glm::vec3(width, 0.04f, p.length), colour);
    }
    v->tag = PlaceTagOf(p);
    v->layer = layers::kMapVolume;
    if (p.kind == PlaceKind::Toll) DressToll(e, v, m);
    if (p.kind == PlaceKind::LightZone) {
      auto* zone = v->AddComponent<LightSetter>();
      zone->color = Colour(p.fog);
      zone->lightcolor = Colour(p.sun);
      zone->EnterActions.AddCall(zone, "SetNewColor");
      zone->ExitActions.AddCall(city, "SetNewColor");
    }
    // A chain shows one item at a time: collecting one shows the next.
    if (!p.chain.empty()) {
      v->AddComponent<coineffect>();
      if (coineffect* before = last_of_chain[p.chain]) before->nextcheckpoint = v;
      last_of_chain[p.chain] = v->GetComponent<coineffect>();
    }
    // A level switches on the places it uses.
    v->SetActive(false);
  }
  RejectFaultyVolumes(*places);
  return root;
}

}  // namespace rk
