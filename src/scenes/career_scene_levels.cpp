// Scene 2's level objects: each map level becomes a LevelHandler with its volumes, guidance and passengers.
#include <cmath>
#include <glm/geometric.hpp>

#include "career/level_handler.h"
#include "career/map_route.h"
#include "career/open_map.h"
#include "career/pedestrian.h"
#include "career/player_handler.h"
#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/career_scene_parts.h"
#include "scenes/career_scene_world.h"
#include "scenes/endless_scene_shapes.h"

namespace rk::career_scene {
namespace {

constexpr float kPavement = 5.5f;     // m from a stop's centre to where its passengers wait (off the road)
constexpr float kSeatSide = 0.9f;     // m from the rickshaw's centre line to its seat volume
constexpr float kWalkSpeed = 1.4f;    // m/s of a passenger on foot
constexpr float kGuideHeight = 0.3f;  // m above the road of the guidance line
constexpr float kGuideWidth = 4.0f;   // m: the guidance line as the minimap shows it
constexpr float kSignalPoleFromKerb = 0.8f;  // m outside the kerb, as at the junctions
constexpr glm::vec4 kPassengerColours[2] = {{0.85f, 0.30f, 0.30f, 1.0f}, {0.30f, 0.40f, 0.85f, 1.0f}};

glm::vec3 Left(const glm::quat& r) { return r * glm::vec3(-1, 0, 0); }

GameObject* Volume(Engine& e, GameObject* parent, const std::string& name, const std::string& tag,
                   const Pose& pose, glm::vec3 size) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  o->tag = tag;
  o->layer = layers::kMapVolume;
  o->transform().setPosition(pose.position);
  o->transform().setRotation(pose.rotation);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = true;
  o->SetActive(false);
  return o;
}

// A walking path of two points.
GameObject* Path(Engine& e, GameObject* parent, const std::string& name, glm::vec3 from, glm::vec3 to) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  auto* p = o->AddComponent<SplinePath>();
  p->AddPoint(from);
  p->AddPoint(to);
  return o;
}

// The guidance of one leg: route points from the rickshaw's start of the leg to its end, drawn as a line.
GameObject* Guide(Engine& e, GameObject* parent, const std::string& name, const OpenMap& map,
                  const MapLevel& level, float from, float to) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  GameObject* points = e.CreateObject(name + "Points", &o->transform());
  float before = 0.0f;
  const auto add_point = [&](glm::vec3 p) {
    GameObject* pt = e.CreateObject("Point", &points->transform());
    pt->transform().setPosition(p + glm::vec3(0, kGuideHeight, 0));
  };
  for (size_t i = 0; i < level.route.size(); ++i) {
    const MapEdge& edge = map.edges[static_cast<size_t>(level.route[i])];
    const float a = std::max(from - before, 0.0f), b = std::min(to - before, edge.length);
    if (a <= b) {
      for (float d : {a, b}) {
        const float along = level.forward[i] ? d : edge.length - d;
        add_point(map.EdgePoint(level.route[i], along));
      }
    }
    before += edge.length;
  }
  // Drawn on the minimap only.
  o->layer = layers::kMinimap;
  auto* line = o->AddComponent<LineRenderer>();
  line->setWidth(kGuideWidth);
  line->setColour({0.2f, 0.6f, 1.0f, 1.0f});
  auto* maker = o->AddComponent<minmapLineMaker>();
  maker->line = line;
  maker->Level = points;
  maker->GetAllPoints();
  maker->MakeLine();
  auto* nav = o->AddComponent<MinimapNavigation>();
  nav->line = line;
  nav->PointParrent = points;
  nav->GetAllPoints();
  o->SetActive(false);
  return o;
}

float RouteDistance(const OpenMap& map, const MapLevel& level, int place) {
  const MapPlace& p = map.places[static_cast<size_t>(place)];
  float before = 0.0f;
  for (size_t i = 0; i < level.route.size(); ++i) {
    const MapEdge& e = map.edges[static_cast<size_t>(level.route[i])];
    if (level.route[i] == p.edge) return before + (level.forward[i] ? p.distance : e.length - p.distance);
    before += e.length;
  }
  return 0.0f;
}

ObjectTemplate PassengerTemplate(int index, Ref<GameObject> path) {
  return {"Passenger" + std::to_string(index + 1), [index, path](GameObject& root) {
            shapes::Part(&root, "Body", MeshShape::Box, {0, 0.9f, 0}, {0.5f, 1.2f, 0.35f},
                         kPassengerColours[index]);
            shapes::Part(&root, "Head", MeshShape::Sphere, {0, 1.7f, 0}, glm::vec3(0.35f),
                         {0.85f, 0.65f, 0.5f, 1.0f});
            auto* c = root.AddComponent<BoxCollider>();
            c->size = {0.5f, 1.8f, 0.5f};
            c->center = {0, 0.9f, 0};
            c->isTrigger = true;
            auto* anim = root.AddComponent<Animator>();
            anim->AddState("Idle", 2.0f).Loop();
            anim->AddState("walking", 1.0f).Loop();
            anim->AddState("entering", 1.0f).Event(1.0f, "Sitting");
            anim->AddState("exit", 1.0f).Event(1.0f, "Exit");
            auto* follow = root.AddComponent<PathFollower>();
            if (GameObject* p = path.get()) follow->path = p->GetComponent<SplinePath>();
            follow->speed = kWalkSpeed;
            follow->orientToPath = true;
            follow->setEnabled(false);
            root.AddComponent<PassengerHandler>();
          }};
}

// A light place of a level is a signal of one road while the level plays: red first (a rickshaw coming to
// it soon after the start meets red), then green, amber and red again, with its head at the stop line.
// Without it the place's red-light volume would stay on, a red light that never changes on the level's
// only way.
void AddPlaceSignal(Engine& e, GameObject* level_root, const OpenMap& map, int place, Transform& places) {
  const MapPlace& p = map.places[static_cast<size_t>(place)];
  Transform* volume = places.Find(p.name);
  if (!volume) return;
  GameObject* o = e.CreateObject("Signal" + p.name, &level_root->transform());
  auto* signal = o->AddComponent<TrafficSignal>();
  signal->volumes[0].emplace_back(&volume->gameObject());
  const glm::vec3 dir = map.EdgeDirection(p.edge);
  const glm::vec3 line = map.EdgePoint(p.edge, p.distance);
  const glm::vec3 left(-dir.z, 0.0f, dir.x);
  signal->heads[0].emplace_back(BuildSignalHead(
      e, o, "Light" + p.name, line + left * (map.roadWidth * 0.5f + kSignalPoleFromKerb), dir));
  // The cycle starts at red (applied when the level starts, not before: the volume stays off till then).
  signal->time = signal->greenSeconds + signal->amberSeconds;
}

}  // namespace

Pose PlacePose(const OpenMap& map, const MapLevel& level, int place) {
  const MapPlace& p = map.places[static_cast<size_t>(place)];
  glm::vec3 dir = map.EdgeDirection(p.edge);
  for (size_t i = 0; i < level.route.size(); ++i)
    if (level.route[i] == p.edge && !level.forward[i]) dir = -dir;
  return {map.PlacePosition(p), glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0))};
}

GameObject* BuildLevel(Engine& e, const OpenMap& map, const MapLevel& level, const std::string& name,
                       CareerTemplates& templates) {
  GameObject* root = e.CreateObject(name);
  root->SetActive(false);
  auto* route = root->AddComponent<LevelHandler>();
  auto* used = root->AddComponent<LevelPlaces>();
  // The map's places the level uses; later items of a chain are shown by the item before them.
  GameObject* map_root = e.Find("OpenMap");
  if (Transform* all = map_root ? map_root->transform().Find("Places") : nullptr) {
    for (int p : level.places) {
      if (FollowsInChain(map, p)) continue;
      if (Transform* t = all->Find(map.places[static_cast<size_t>(p)].name))
        used->places.emplace_back(&t->gameObject());
    }
    for (int p : level.places)
      if (map.places[static_cast<size_t>(p)].kind == PlaceKind::Light) AddPlaceSignal(e, root, map, p, *all);
  }
  const Pose spawn = PlacePose(map, level, level.spawn);
  GameObject* spawn_at = e.CreateObject("PlayerSpawnpos", &root->transform());
  spawn_at->transform().setPosition(spawn.position);
  spawn_at->transform().setRotation(spawn.rotation);
  route->PlayerSpawnpos = spawn_at;

  const glm::vec3 stop_size{3.5f, 2.0f, 4.0f};
  const Pose pick = PlacePose(map, level, level.pickup);
  const Pose drop = PlacePose(map, level, level.drop);
  route->Pickpoint = Volume(e, root, "Pickpoint", "Pick", pick, stop_size);
  route->Droppoint = Volume(e, root, "Droppoint", "Drop", drop, stop_size);

  const float spawn_at_d = RouteDistance(map, level, level.spawn);
  const float pick_d = RouteDistance(map, level, level.pickup);
  const float drop_d = RouteDistance(map, level, level.drop);
  route->Pickpath = Guide(e, root, "Pickpath", map, level, spawn_at_d, pick_d);
  route->Droppath = Guide(e, root, "Droppath", map, level, pick_d, drop_d);

  // Passengers wait on the pavement beside the pick-up and walk into the seat; at the drop they walk off.
  const glm::vec3 road(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 along = pick.rotation * glm::vec3(0, 0, 1) * (static_cast<float>(i) * 1.2f - 0.6f);
    const glm::vec3 wait =
        glm::vec3(pick.position.x, 0, pick.position.z) + Left(pick.rotation) * kPavement + along;
    const glm::vec3 seat = glm::vec3(pick.position.x, 0, pick.position.z) + Left(pick.rotation) * kSeatSide;
    GameObject* stand = e.CreateObject("PassengerPos" + std::to_string(i), &root->transform());
    stand->transform().setPosition(wait + road);
    stand->transform().setRotation(pick.rotation);
    route->PassengerPos.push_back(stand);
    GameObject* path = Path(e, root, "PassengerPath" + std::to_string(i), wait, seat);
    route->Passengers.push_back(templates.Add(PassengerTemplate(i, path)));
  }
  const glm::vec3 out = glm::vec3(drop.position.x, 0, drop.position.z) + Left(drop.rotation) * kSeatSide;
  route->exitpath = Path(e, root, "ExitPath", out, out + Left(drop.rotation) * (kPavement + 3.0f));
  if (GameObject* walk_off = route->exitpath.get()) walk_off->AddComponent<exitpassenger>();
  route->passengr2pickwait = 2.0f;
  route->passengr2dropwait = 1.0f;

  if (level.fuelStation >= 0) {
    route->Fuellevel = true;
    route->fuelpoint =
        Volume(e, root, "Fuelpoint", "Fuelstation", PlacePose(map, level, level.fuelStation), stop_size);
    route->fuelpath =
        Guide(e, root, "Fuelpath", map, level, spawn_at_d, RouteDistance(map, level, level.fuelStation));
  }
  if (level.repairShop >= 0) {
    route->Repairinglevel = true;
    const MapPlace& shop = map.places[static_cast<size_t>(level.repairShop)];
    Pose at{map.PlacePosition(shop), {}};
    const glm::vec3 dir = map.EdgeDirection(shop.edge);
    at.rotation = glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
    route->Repairpoint = Volume(e, root, "Repairpoint", "Repair", at, stop_size);
    // The detour's guidance runs from the drop along the shortest drivable way to the shop.
    const MapLevel detour = RouteBetween(map, level, level.drop, level.repairShop);
    if (detour.route.empty()) {
      GameObject* guide = e.CreateObject("Repairpath", &root->transform());
      guide->SetActive(false);
      route->Repairpath = guide;
    } else {
      route->Repairpath = Guide(e, root, "Repairpath", map, detour, DistanceAlong(map, detour, level.drop),
                                DistanceAlong(map, detour, level.repairShop, true));
    }
  }
  return root;
}

}  // namespace rk::career_scene
