// Scene 3's streamed road: the moving root with its two road pieces (RoodPooling), the junction volume at
// the rickshaw (EnviormentReposition), the "Road manager" with the road's themes and the water under its
// rivers (RoadTransitions, RiverBoats), and the roadside scenery with its kinds in the pool
// (EnvironmentSpawner).
//
// Layers of the picture: a road piece carries what shows the motion (asphalt with its lane marks, kerbs,
// lamp posts, the checkpoint gate at its junction) and streams with the road; a theme piece carries the
// ground and the far landmarks of one look and stands still once it has moved in, so only the road and
// the roadside scenery seem to move, as they would.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/progress_store.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "world/environment_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/river_boats.h"
#include "world/road_transitions.h"
#include "world/rood_pooling.h"

namespace rk {
namespace {

using glm::vec3;
using glm::vec4;

// ----- Looks of the theme pieces -----

enum class Landmark { Towers, Hills, Mesas };

struct ThemeLook {
  const char* name;
  vec4 ground;
  vec4 groundMarks;  // a checker of fields in a second colour; alpha 0: plain
  vec4 landmark;
  Landmark landmarks;
};

constexpr ThemeLook kThemes[] = {
    {"road city", {0.46f, 0.48f, 0.44f, 1}, {0, 0, 0, 0}, {0.55f, 0.58f, 0.66f, 1}, Landmark::Towers},
    {"road fields",
     {0.36f, 0.55f, 0.27f, 1},
     {0.45f, 0.62f, 0.25f, 1},
     {0.30f, 0.48f, 0.30f, 1},
     Landmark::Hills},
    {"road desert", {0.86f, 0.74f, 0.50f, 1}, {0, 0, 0, 0}, {0.72f, 0.42f, 0.28f, 1}, Landmark::Mesas},
};
constexpr const char* kBridge = "road bridge";      // a river under a bridge, with boats: has water
constexpr const char* kCrossing = "road crossing";  // a plain join of two looks

const ThemeLook& Theme(const std::string& name) {
  for (const ThemeLook& t : kThemes)
    if (name == t.name) return t;
  return kThemes[0];
}

constexpr float kGroundY = -0.05f;
constexpr float kGroundReach = 320.0f;  // units from the road's centre line to a ground plane's edge
constexpr float kApron = 20.0f;         // units of ground behind a theme piece's start, under the camera
constexpr float kRiverWidth = 60.0f;    // units along x
// Units a surface reaches under the one beside it that covers it: the ground under the shoulders, the
// shoulders under the lane marks. Neither lies under the whole road: a software rasteriser pays for
// every covered layer it has to test, and most of the picture is road.
constexpr float kTuck = 0.5f;
constexpr float kWaterY = -9.0f;  // the river's surface (the boats ride at -8.85)

// Ground of one look from local x `near` to `far` (far < near), on both sides of the road, whose half
// width is `road_half`: from just under its edge out to kGroundReach.
void Ground(GameObject* piece, const ThemeLook& look, float road_half, float near, float far,
            float y = kGroundY) {
  const float length = near - far;
  const float inner = std::max(0.0f, road_half - kTuck), reach = kGroundReach - inner;
  for (const float side : {-1.0f, 1.0f}) {
    MeshRenderer* g = shapes::Part(piece, "ground", MeshShape::Plane,
                                   {(near + far) * 0.5f, y, side * (inner + reach * 0.5f)},
                                   {length / 10.0f, 1.0f, reach / 10.0f}, look.ground);
    if (look.groundMarks.a > 0.0f) {
      g->pattern = MeshPattern::Checker;
      g->patternColor = look.groundMarks;
      g->textureScale = {length / 80.0f, reach / 80.0f};
    }
  }
}

// Far landmarks along both sides, drawn from one seeded sequence so every copy of a look is alike.
void Landmarks(GameObject* piece, const ThemeLook& look, float near, float far) {
  uint32_t seed = 2166136261u;
  for (const char* c = look.name; *c; ++c) seed = (seed ^ static_cast<uint32_t>(*c)) * 16777619u;
  const auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (float x = near - 25.0f; x > far + 25.0f; x -= next(45.0f, 80.0f))
    for (const float side : {-1.0f, 1.0f}) {
      const float z = side * next(110.0f, 230.0f);
      const vec4 tint = look.landmark * vec4(vec3(next(0.85f, 1.1f)), 1.0f);
      switch (look.landmarks) {
        case Landmark::Towers: {
          const float h = next(18.0f, 60.0f);
          shapes::Part(piece, "tower", MeshShape::Box, {x, h * 0.5f, z}, {next(12, 24), h, next(12, 24)},
                       tint);
          break;
        }
        case Landmark::Hills: {
          const float r = next(40.0f, 90.0f);
          shapes::Part(piece, "hill", MeshShape::Sphere, {x, 0.0f, z}, {r, r * 0.45f, r}, tint);
          break;
        }
        case Landmark::Mesas: {
          const float h = next(10.0f, 30.0f);
          shapes::Part(piece, "mesa", MeshShape::Cylinder, {x, h * 0.5f, z},
                       {next(30, 60), h * 0.5f, next(30, 60)}, tint);
          break;
        }
      }
    }
}

// A theme piece of one look, from its start (local x = 0, joined to the current piece's end) to
// -length, with a little ground behind its start for the camera.
ObjectTemplate ThemePiece(const std::string& name, float length, float road_half) {
  return {name, [name, length, road_half](GameObject& root) {
            const ThemeLook& look = Theme(name);
            Ground(&root, look, road_half, 0.0f, -length);
            Ground(&root, look, road_half, kApron, 0.0f, kGroundY - 0.03f);
            Landmarks(&root, look, 0.0f, -length);
          }};
}

// A join from the look `from` to the look `to`: the old ground, then (on a bridge) a river with boats
// under the road, then the new ground.
ObjectTemplate JoinPiece(const std::string& name, const std::string& from, const std::string& to,
                         float length, const EndlessRoadData& road) {
  const int min_boats = road.minBoats, max_boats = road.maxBoats;
  const float half_road = road.width * 0.5f;
  return {name, [name, from, to, length, min_boats, max_boats, half_road](GameObject& root) {
            const ThemeLook& old_look = Theme(from);
            const ThemeLook& new_look = Theme(to);
            const float middle = -length * 0.5f;
            Ground(&root, old_look, half_road, kApron, 0.0f, kGroundY - 0.03f);
            if (name != kBridge) {
              Ground(&root, old_look, half_road, 0.0f, middle);
              Ground(&root, new_look, half_road, middle, -length);
              Landmarks(&root, old_look, 0.0f, middle);
              Landmarks(&root, new_look, middle, -length);
              return;
            }
            const float river_near = middle + kRiverWidth * 0.5f, river_far = middle - kRiverWidth * 0.5f;
            Ground(&root, old_look, half_road, 0.0f, river_near);
            Ground(&root, new_look, half_road, river_far, -length);
            Landmarks(&root, old_look, 0.0f, river_near);
            Landmarks(&root, new_look, river_far, -length);
            // Banks down to the water, the deck under the road, its railings and piers.
            const vec4 bank{0.45f, 0.38f, 0.28f, 1}, concrete{0.62f, 0.62f, 0.6f, 1};
            for (const float x : {river_near, river_far})
              shapes::Part(&root, "bank", MeshShape::Box, {x, (kWaterY + kGroundY) * 0.5f, 0},
                           {1.0f, -kWaterY, 2.0f * kGroundReach}, bank);
            shapes::Part(&root, "deck", MeshShape::Box, {middle, -0.8f, 0},
                         {kRiverWidth + 2.0f, 1.5f, half_road * 2.0f + 1.0f}, concrete);
            for (const float side : {-1.0f, 1.0f}) {
              shapes::Part(&root, "railing", MeshShape::Box, {middle, 0.9f, side * (half_road + 0.4f)},
                           {kRiverWidth, 0.15f, 0.15f}, {0.85f, 0.85f, 0.82f, 1});
              for (float x = river_near; x >= river_far; x -= 10.0f)
                shapes::Part(&root, "railing post", MeshShape::Box, {x, 0.45f, side * (half_road + 0.4f)},
                             {0.2f, 0.9f, 0.2f}, {0.85f, 0.85f, 0.82f, 1});
            }
            for (const float x : {middle - 15.0f, middle + 15.0f})
              shapes::Part(&root, "pier", MeshShape::Box, {x, kWaterY * 0.5f - 0.8f, 0},
                           {3.0f, -kWaterY, half_road * 1.5f}, concrete);
            // The boats sail the river across the road; their spawner stands 95 units short of its
            // middle, so the boats (made 80 to 110 units ahead of it) are on the water.
            GameObject* river = root.engine().CreateObject("RiverBoats", &root.transform());
            river->transform().setLocalPosition({middle + 95.0f, 0.0f, 0.0f});
            RiverBoats* boats = river->AddComponent<RiverBoats>();
            boats->minBoats = min_boats;
            boats->maxBoats = max_boats;
            const vec4 hulls[] = {{0.55f, 0.25f, 0.15f, 1}, {0.2f, 0.35f, 0.6f, 1}};
            for (const vec4& hull : hulls)
              boats->boats.push_back(
                  {"river boat", [hull](GameObject& b) {
                     shapes::Part(&b, "hull", MeshShape::Box, {0, 0.3f, 0}, {2.4f, 0.8f, 7.0f}, hull);
                     shapes::Part(&b, "cabin", MeshShape::Box, {0, 1.1f, 1.0f}, {1.6f, 0.9f, 2.2f},
                                  {0.9f, 0.88f, 0.8f, 1});
                   }});
          }};
}

// ----- The road pieces -----

constexpr float kLampSpacing = 60.0f;  // units between lamp posts on each side
constexpr float kDashPeriod = 12.0f;   // units: one dash and one gap of the lane marks
// The lanes' asphalt, darker than the shoulders: the lane marks, the traffic and the run's gold texts
// stand out on it.
constexpr vec4 kLaneAsphalt{0.05f, 0.05f, 0.06f, 1.0f};

ObjectTemplate RoadPiece(const EndlessSceneData& d, bool race) {
  const float length = d.road.pieceLength, lead = d.road.junctionLead, width = d.road.width;
  const float lanes_width = (d.lanes[4] - d.lanes[0]) + (d.lanes[1] - d.lanes[0]);
  return {"road piece", [length, lead, width, lanes_width, race](GameObject& root) {
            Engine& e = root.engine();
            const float half = width * 0.5f;
            // The shoulders' asphalt, from just under the lane marks out to the road's edge.
            const float inner = std::max(0.0f, lanes_width * 0.5f - kTuck), shoulder = half - inner;
            for (const float side : {-1.0f, 1.0f})
              shapes::Part(&root, "asphalt", MeshShape::Plane,
                           {-length * 0.5f, 0.0f, side * (inner + shoulder * 0.5f)},
                           {length / 10.0f, 1.0f, shoulder / 10.0f}, shapes::kAsphalt);
            // Lane marks: the edge lines and four dashed lines between the five lanes (u across the road).
            MeshRenderer* marks =
                shapes::Part(&root, "lane marks", MeshShape::Plane, {-length * 0.5f, 0.01f, 0.0f},
                             {lanes_width / 10.0f, 1.0f, length / 10.0f}, kLaneAsphalt);
            marks->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
            marks->pattern = MeshPattern::Stripes;
            marks->patternColor = {0.95f, 0.95f, 0.9f, 1.0f};
            marks->textureScale = {5.0f, length / kDashPeriod};
            for (const float side : {-1.0f, 1.0f}) {
              shapes::Part(&root, "kerb", MeshShape::Box, {-length * 0.5f, 0.15f, side * (half + 0.3f)},
                           {length, 0.3f, 0.6f}, {0.75f, 0.72f, 0.68f, 1.0f});
              for (float x = -kLampSpacing * 0.5f; x > -length; x -= kLampSpacing) {
                shapes::Part(&root, "lamp post", MeshShape::Box, {x, 2.5f, side * (half + 1.2f)},
                             {0.2f, 5.0f, 0.2f}, {0.5f, 0.5f, 0.55f, 1.0f});
                shapes::Part(&root, "lamp", MeshShape::Box, {x, 5.0f, side * (half + 0.6f)},
                             {0.5f, 0.15f, 1.2f}, {0.95f, 0.92f, 0.7f, 1.0f});
              }
            }
            // The junction: a trigger across the road where the next piece is laid ahead (`lead` short of
            // this piece's end, beyond what the camera sees), under a checkpoint gate.
            const float junction_x = -(length - lead);
            GameObject* junction = e.CreateObject("junction", &root.transform());
            junction->tag = tags::kRoadAnimater;
            junction->transform().setLocalPosition({junction_x, 0.0f, 0.0f});
            BoxCollider* box = junction->AddComponent<BoxCollider>();
            box->isTrigger = true;
            // Deep along the road: a long frame (a hitch of a fifth of a second at top speed) moves the road
            // past the volume by less than this, so no junction is ever stepped over.
            box->center = {-5.0f, 2.0f, 0.0f};
            box->size = {12.0f, 4.0f, width + 4.0f};
            const vec4 gate{0.95f, 0.55f, 0.1f, 1};
            for (const float side : {-1.0f, 1.0f})
              shapes::Part(junction, "gate post", MeshShape::Box, {0, 3.5f, side * (half + 1.0f)},
                           {0.5f, 7.0f, 0.5f}, gate);
            MeshRenderer* banner =
                shapes::Part(junction, race ? "finish banner" : "checkpoint banner", MeshShape::Box,
                             {0, 6.6f, 0}, {0.3f, 1.2f, width + 2.3f}, gate);
            if (race) {
              banner->color = {0.08f, 0.08f, 0.08f, 1};
              banner->pattern = MeshPattern::Checker;
              banner->patternColor = {0.95f, 0.95f, 0.95f, 1};
              banner->textureScale = {1.0f, 6.0f};
            } else {
              banner->pattern = MeshPattern::Sign;
              banner->patternColor = {1, 1, 1, 1};
            }
            GameObject* next_path = e.CreateObject("next_path", &root.transform());
            next_path->transform().setLocalPosition({-length, 0.0f, 0.0f});
            root.AddComponent<path_events>()->next_path = next_path;
          }};
}

// ----- Roadside scenery -----

// A roadside kind: a pooled mover with the road (car and Truck clear), built facing the road from side
// 0 (z < 0, the road towards its +z).
ObjectTemplate Roadside(const char* name, std::function<void(GameObject&)> build) {
  return {name, [build = std::move(build)](GameObject& root) {
            root.tag = tags::kRoadside;
            build(root);
            MoveObject* m = root.AddComponent<MoveObject>();
            m->car = false;
            m->IsAdtoStorage = true;
          }};
}

std::vector<ObjectTemplate> RoadsideKinds() {
  const vec4 trunk{0.45f, 0.3f, 0.18f, 1}, leaves{0.2f, 0.5f, 0.2f, 1}, cactus{0.3f, 0.55f, 0.3f, 1};
  const vec4 water{0.2f, 0.42f, 0.62f, 1};
  std::vector<ObjectTemplate> kinds;
  kinds.push_back(Roadside("tree", [=](GameObject& r) {
    shapes::Part(&r, "trunk", MeshShape::Cylinder, {0, 1.2f, 0}, {0.5f, 1.2f, 0.5f}, trunk);
    shapes::Part(&r, "crown", MeshShape::Sphere, {0, 3.4f, 0}, {3.0f, 2.6f, 3.0f}, leaves);
  }));
  kinds.push_back(Roadside("cactus", [=](GameObject& r) {
    shapes::Part(&r, "stem", MeshShape::Cylinder, {0, 1.5f, 0}, {0.6f, 1.5f, 0.6f}, cactus);
    shapes::Part(&r, "arm", MeshShape::Cylinder, {0.6f, 1.8f, 0}, {0.35f, 0.6f, 0.35f}, cactus);
  }));
  kinds.push_back(Roadside("cactus 1", [=](GameObject& r) {
    shapes::Part(&r, "stem", MeshShape::Cylinder, {0, 1.0f, 0}, {0.8f, 1.0f, 0.8f}, cactus);
    shapes::Part(&r, "arm", MeshShape::Cylinder, {-0.7f, 1.4f, 0}, {0.35f, 0.5f, 0.35f}, cactus);
    shapes::Part(&r, "arm", MeshShape::Cylinder, {0.7f, 1.1f, 0}, {0.35f, 0.45f, 0.35f}, cactus);
  }));
  // Buildings stand behind their front (at local z = 0), away from the road.
  kinds.push_back(Roadside("house", [](GameObject& r) {
    shapes::Part(&r, "walls", MeshShape::Box, {0, 2.0f, -3.5f}, {7.0f, 4.0f, 7.0f}, {0.9f, 0.82f, 0.66f, 1});
    shapes::Part(&r, "roof", MeshShape::Box, {0, 4.4f, -3.5f}, {7.6f, 0.8f, 7.6f}, {0.65f, 0.22f, 0.15f, 1});
    shapes::Part(&r, "door", MeshShape::Box, {0, 1.05f, 0.02f}, {1.2f, 2.0f, 0.1f}, {0.35f, 0.22f, 0.12f, 1});
  }));
  kinds.push_back(Roadside("shop", [](GameObject& r) {
    shapes::Part(&r, "walls", MeshShape::Box, {0, 2.5f, -4.0f}, {9.0f, 5.0f, 8.0f}, {0.85f, 0.85f, 0.88f, 1});
    shapes::Part(&r, "awning", MeshShape::Box, {0, 3.2f, 0.6f}, {9.2f, 0.2f, 1.4f}, {0.2f, 0.45f, 0.75f, 1});
    MeshRenderer* sign = shapes::Part(&r, "sign", MeshShape::Box, {0, 4.3f, 0.05f}, {6.0f, 1.2f, 0.1f},
                                      {0.95f, 0.75f, 0.1f, 1});
    sign->pattern = MeshPattern::Sign;
    sign->patternColor = {0.15f, 0.15f, 0.2f, 1};
  }));
  kinds.push_back(Roadside("billboard", [](GameObject& r) {
    for (const float x : {-2.5f, 2.5f})
      shapes::Part(&r, "post", MeshShape::Box, {x, 2.5f, -0.3f}, {0.3f, 5.0f, 0.3f}, {0.4f, 0.4f, 0.42f, 1});
    MeshRenderer* board =
        shapes::Part(&r, "board", MeshShape::Box, {0, 5.5f, 0}, {8.0f, 3.0f, 0.2f}, {0.85f, 0.2f, 0.25f, 1});
    board->pattern = MeshPattern::Sign;
    board->patternColor = {1, 1, 1, 1};
  }));
  kinds.push_back(Roadside("boat", [=](GameObject& r) {
    shapes::Part(&r, "pond", MeshShape::Cylinder, {0, 0.02f, 0}, {16.0f, 0.02f, 10.0f}, water);
    shapes::Part(&r, "hull", MeshShape::Box, {0, 0.4f, 0}, {5.0f, 0.8f, 2.0f}, {0.55f, 0.3f, 0.15f, 1});
    shapes::Part(&r, "mast", MeshShape::Box, {0, 2.4f, 0}, {0.15f, 3.2f, 0.15f}, {0.4f, 0.3f, 0.2f, 1});
  }));
  // The lake lies beside the road on side 0, about 80 units long.
  kinds.push_back(Roadside("road lake", [=](GameObject& r) {
    shapes::Part(&r, "lake", MeshShape::Cylinder, {0, 0.02f, -45.0f}, {80.0f, 0.02f, 55.0f}, water);
    for (const float x : {-30.0f, -12.0f, 8.0f, 26.0f})
      shapes::Part(&r, "reeds", MeshShape::Cylinder, {x, 0.6f, -17.0f}, {1.2f, 0.6f, 1.2f},
                   {0.4f, 0.55f, 0.25f, 1});
  }));
  return kinds;
}

}  // namespace

const std::vector<std::string>& RoadThemeLooks() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ThemeLook& t : kThemes) out.emplace_back(t.name);
    out.emplace_back(kBridge);
    out.emplace_back(kCrossing);
    return out;
  }();
  return names;
}

MoveObject* BuildStreamedRoad(Engine& e, const EndlessSceneData& d) {
  const EndlessRoadData& road = d.road;
  const bool race = ProgressPrefs::Get().GetInt("Multiplayer") == 1;

  // The moving root: the road mover the run manager holds (and stops at the race's end).
  GameObject* root = e.CreateObject("Road");
  MoveObject* mover = root->AddComponent<MoveObject>();
  mover->car = false;
  mover->Road = true;
  GameObject* pos = e.CreateObject("pos", &root->transform());
  pos->transform().setLocalPosition({road.startX, 0.0f, 0.0f});
  RoodPooling* pieces = e.CreateObject("RoodPooling")->AddComponent<RoodPooling>();
  pieces->Roadtemplate = RoadPiece(d, race);
  pieces->pos = pos;
  pieces->rebaseDistance = road.rebaseDistance;

  // The junction volume at the rickshaw, across every lane; it stays where it is.
  GameObject* junctions = e.CreateObject("EnviormentReposition");
  junctions->transform().setPosition({2.0f, 0.0f, 0.0f});
  BoxCollider* volume = junctions->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->center = {0.0f, 2.0f, 0.0f};
  volume->size = {1.0f, 4.0f, road.width + 8.0f};
  junctions->AddComponent<EnviormentReposition>();

  // The themes: the start road at rest, the manager where a new piece joins it, the water under rivers.
  GameObject* water = e.CreateObject("water");
  shapes::Part(water, "river", MeshShape::Plane, {-200.0f, kWaterY, 0.0f}, {120.0f, 1.0f, 120.0f},
               {0.2f, 0.42f, 0.62f, 1.0f});
  water->SetActive(false);
  GameObject* start = e.CreateObject(road.startRoadObject);
  start->transform().setPosition({RoadTransitions::kRestX, 0.0f, 0.0f});
  ThemePiece(road.startRoadObject, road.themeLength, road.width * 0.5f).build(*start);
  GameObject* manager = e.CreateObject("Road manager");
  manager->transform().setPosition({RoadTransitions::kRestX - road.themeLength, 0.0f, 0.0f});
  RoadTransitions* themes = manager->AddComponent<RoadTransitions>();
  themes->startRoadObject = start;
  themes->water = water;
  themes->roadPartsWithWater = {kBridge};
  std::string from = road.startRoadObject;
  for (const RoadThemeChangeData& c : road.roadTransitions) {
    RoadTransition t;
    t.minDelay = c.minDelay;
    t.maxDelay = c.maxDelay;
    t.transitionRoadObject = JoinPiece(c.transitionRoadObject, from, c.newRoadObject, road.themeLength, road);
    t.newRoadObject = ThemePiece(c.newRoadObject, road.themeLength, road.width * 0.5f);
    themes->roadTransitions.push_back(std::move(t));
    from = c.newRoadObject;
  }
  return mover;
}

void BuildRoadside(Engine& e, const EndlessSceneData& d, ObjectPool& pool) {
  const RoadsideData& r = d.road.roadside;
  for (ObjectTemplate& kind : RoadsideKinds()) {
    const bool lake = kind.name == "road lake";
    pool.AddKind(std::move(kind), lake ? 1 : r.prewarm, ObjectPool::PoolList::RoadSide);
  }
  EnvironmentSpawner* s = e.CreateObject("EnvironmentSpawner")->AddComponent<EnvironmentSpawner>();
  s->objectPool = &pool;
  s->minObjectsPerWave = r.minObjectsPerWave;
  s->maxObjectsPerWave = r.maxObjectsPerWave;
  s->minSpawnWait = r.minSpawnWait;
  s->maxSpawnWait = r.maxSpawnWait;
  s->minWaveWait = r.minWaveWait;
  s->maxWaveWait = r.maxWaveWait;
  s->spawnPos1 = {r.spawnX, 0.0f, -r.spawnZ};
  s->spawnPos2 = {r.spawnX, 0.0f, r.spawnZ};
  s->randomSpawnRange = r.randomSpawnRange;
  s->boatName = "boat";
}

}  // namespace rk
