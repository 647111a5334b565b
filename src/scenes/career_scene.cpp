#include "scenes/career_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "career/open_map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/vehicle_spawn.h"
#include "scenes/career_scene_world.h"
#include "scenes/endless_scene_shapes.h"

namespace rk {
namespace {

constexpr glm::vec4 kSky{0.70f, 0.80f, 0.92f, 1.0f};
constexpr glm::vec4 kRickshawGreen{0.15f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 kRickshawYellow{0.98f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};

// The rickshaw of the career: chassis box and body on the engine's vehicle; the drawn body is a separate
// object that follows the interpolated pose.
ObjectTemplate RickshawTemplate() {
  return {"CareerRickshaw", [](GameObject& root) {
            root.tag = tags::kPlayer;
            auto* box = root.AddComponent<BoxCollider>();
            box->size = {1.3f, 0.8f, 2.4f};
            auto* rb = root.AddComponent<Rigidbody>();
            rb->mass = 400.0f;
            rb->angularDrag = 0.5f;
            root.AddComponent<Vehicle>();
          }};
}

GameObject* RickshawBody(Engine& e) {
  GameObject* body = e.CreateObject("RickshawBody");
  shapes::Part(body, "Cabin", MeshShape::Box, {0, 0.55f, -0.25f}, {1.3f, 1.3f, 1.7f}, kRickshawGreen);
  shapes::Part(body, "Roof", MeshShape::Box, {0, 1.25f, -0.2f}, {1.4f, 0.1f, 2.0f}, kRickshawYellow);
  shapes::Part(body, "Nose", MeshShape::Box, {0, 0.2f, 0.85f}, {0.7f, 0.7f, 0.7f}, kRickshawGreen);
  shapes::Part(body, "FrontWheel", MeshShape::Box, {0, -0.33f, 1.05f}, {0.18f, 0.64f, 0.64f}, kTyre);
  shapes::Part(body, "RearWheelLeft", MeshShape::Box, {-0.62f, -0.33f, -0.85f}, {0.18f, 0.64f, 0.64f}, kTyre);
  shapes::Part(body, "RearWheelRight", MeshShape::Box, {0.62f, -0.33f, -0.85f}, {0.18f, 0.64f, 0.64f}, kTyre);
  return body;
}

// "LevelSelect" clamped to the career's 1..10.
int SelectedLevel() {
  const int stored = ProgressPrefs::Get().GetInt("LevelSelect", 1);
  const int level = std::clamp(stored, 1, 10);
  if (level != stored)
    log::warn("LevelSelect " + std::to_string(stored) + " is outside 1..10: level " + std::to_string(level));
  return level;
}

}  // namespace

void BuildCareerScene(Engine& e) {
  RenderSettings::fog = true;
  RenderSettings::fogColor = kSky;
  RenderSettings::fogDensity = 0.006f;
  RenderSettings::ambientLight = {0.40f, 0.40f, 0.42f, 1.0f};
  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.0f;

  const OpenMapResult loaded = LoadOpenMap();
  const OpenMap& map = loaded.map;
  GameObject* world = BuildOpenMapWorld(e, map);

  const int wanted = SelectedLevel();
  const MapLevel* level = map.Level(wanted);
  if (!level) {
    log::warn("the open map has no level " + std::to_string(wanted) + ": level 1");
    level = map.Level(1);
  }

  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = tags::kMainCamera;
  Camera* c = cam->AddComponent<Camera>();
  c->backgroundColor = kSky;
  c->fieldOfView = 60.0f;
  c->farClipPlane = 600.0f;
  cam->AddComponent<VehicleCamera>();

  e.CreateObject("VehicleControls")->AddComponent<VehicleControls>();

  if (!level || level->spawn < 0) {
    log::error("data/openmap.json: no level to start: the rickshaw is not spawned");
    return;
  }
  const MapPlace& spawn = map.places[static_cast<size_t>(level->spawn)];
  glm::vec3 dir = map.EdgeDirection(spawn.edge);
  const size_t leg = static_cast<size_t>(std::find(level->route.begin(), level->route.end(), spawn.edge) -
                                         level->route.begin());
  if (leg < level->forward.size() && !level->forward[leg]) dir = -dir;
  const glm::quat facing = glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
  Vehicle* rickshaw = SpawnVehicle(RickshawTemplate(), map.PlacePosition(spawn), facing);
  if (!rickshaw) return;
  rickshaw->visual = RickshawBody(e);
  rickshaw->useFuel = true;
  // The level switches on the places it uses.
  Transform* places = world->transform().Find("Places");
  const auto activate = [&](int p) {
    if (p < 0 || !places) return;
    if (Transform* t = places->Find(map.places[static_cast<size_t>(p)].name)) t->gameObject().SetActive(true);
  };
  for (int p : level->places) activate(p);
  for (int p : {level->pickup, level->drop, level->fuelStation, level->repairShop}) activate(p);
}

}  // namespace rk
