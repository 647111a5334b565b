#include "scenes/career_scene.h"

#include <string>

#include "career/gameplay_manager.h"
#include "career/open_map.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/career_scene_parts.h"
#include "scenes/career_scene_world.h"

namespace rk {
namespace {

constexpr glm::vec4 kSky{0.70f, 0.80f, 0.92f, 1.0f};

void BuildSky(Engine& e) {
  RenderSettings::fog = true;
  RenderSettings::fogColor = kSky;
  RenderSettings::fogDensity = 0.006f;
  RenderSettings::ambientLight = {0.40f, 0.40f, 0.42f, 1.0f};
  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.0f;
}

GameObject* BuildCamera(Engine& e) {
  GameObject* cam = e.CreateObject("VehicleCamera");
  cam->tag = "MainCamera";
  cam->transform().setPosition({0, 12, -20});
  Camera* c = cam->AddComponent<Camera>();
  c->backgroundColor = kSky;
  c->fieldOfView = 60.0f;
  c->farClipPlane = 600.0f;
  cam->AddComponent<VehicleCamera>();
  return cam;
}

}  // namespace

void BuildCareerScene(Engine& e) {
  BuildSky(e);
  const OpenMapResult loaded = LoadOpenMap();
  // A map with problems is not built from: its places may name edges and nodes it does not have. The
  // problems are logged (LoadOpenMap); the scene keeps its ground, camera and panels, with no level on it.
  const OpenMap empty;
  const OpenMap& map = loaded.ok() ? loaded.map : empty;
  BuildOpenMapWorld(e, map);
  GameObject* camera = BuildCamera(e);
  GameObject* controls = e.CreateObject("VehicleControls");
  controls->AddComponent<VehicleControls>();

  Engine::BuildScope scope(e);
  GameObject* holder = e.CreateObject("GameplayManger");
  auto* templates = holder->AddComponent<CareerTemplates>();
  auto* m = holder->AddComponent<GameplayManger>();
  m->VehicleCamera = camera;
  m->VehicleControls = controls;
  m->incrementalSpeed = 1.0f;
  career_scene::AddRickshawTemplates(*m, *templates);
  career_scene::BuildCareerUi(e, *m);
  // Levels by number; a number the map does not hold starts level 1's route.
  const MapLevel* first = map.Level(1);
  for (int n = 1; n <= 10; ++n) {
    const MapLevel* level = map.Level(n) ? map.Level(n) : first;
    m->Levels.push_back(
        level && level->spawn >= 0
            ? career_scene::BuildLevel(e, map, *level, "Level" + std::to_string(n), *templates)
            : nullptr);
  }
  for (const MapLevel& ride : map.freeRides)
    if (ride.spawn >= 0)
      m->Freemodelevels.push_back(
          career_scene::BuildLevel(e, map, ride, "FreeRide" + std::to_string(ride.number), *templates));
  career_scene::BuildIntros(e, *m);
}

}  // namespace rk
