#include "scenes/career_scene.h"

#include <string>

#include "career/gameplay_manager.h"
#include "career/light_zones.h"
#include "career/map_rules.h"
#include "career/open_map.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/career_scene_parts.h"
#include "scenes/career_scene_world.h"

namespace rk {
namespace {

constexpr glm::vec4 kSky{0.70f, 0.80f, 0.92f, 1.0f};

Light* BuildSky(Engine& e) {
  RenderSettings::fog = true;
  RenderSettings::fogColor = kSky;
  RenderSettings::fogDensity = 0.006f;
  RenderSettings::ambientLight = {0.40f, 0.40f, 0.42f, 1.0f};
  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.0f;
  return light;
}

// The light zones blend the fog, the sky and the sun towards their colours; the city's own to begin with.
void BuildLightHandler(Engine& e, Camera* camera, Light* sun) {
  GameObject* o = e.CreateObject("LightHandler");
  auto* h = o->AddComponent<LightHandler>();
  h->_camera = camera;
  h->Dir_light = sun;
  h->fogtargetcolor = {kSky.r, kSky.g, kSky.b, 1.0f};
  h->dirtargetcolor = {sun->color.r, sun->color.g, sun->color.b, 1.0f};
}

// The open map's rickshaws: the body on the player's layer, the seat on its own, and the tank's use set by
// the map (a full tank lasts about 2.5 km).
void FitRickshawsToMap(CareerTemplates& templates, const OpenMap& map) {
  const float rate = map.fullThrottleFuelPerSecond;
  for (ObjectTemplate& t : templates.items) {
    t.build = [build = t.build, rate](GameObject& root) {
      build(root);
      root.layer = layers::kPlayer;
      if (Transform* seat = root.transform().Find("SitTrigger")) seat->gameObject().layer = layers::kSeat;
      if (Vehicle* v = root.GetComponent<Vehicle>()) v->fullThrottleFuelPerSecond = rate;
    };
  }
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
  Light* sun = BuildSky(e);
  SetCareerLayerMatrix();
  const OpenMapResult loaded = LoadOpenMap();
  // A map with problems is not built from: its places may name edges and nodes it does not have. The
  // problems are logged (LoadOpenMap); the scene keeps its ground, camera and panels, with no level on it.
  const OpenMap empty;
  const OpenMap& map = loaded.ok() ? loaded.map : empty;
  GameObject* world = BuildOpenMapWorld(e, map);
  const std::vector<TrafficSignal*> signals = BuildSignals(e, world, map);
  BuildPedestrians(e, world, map);
  GameObject* traffic = BuildMapTraffic(e, map, signals);
  GameObject* camera = BuildCamera(e);
  BuildLightHandler(e, camera->GetComponent<Camera>(), sun);
  GameObject* controls = e.CreateObject("VehicleControls");
  controls->AddComponent<VehicleControls>();

  Engine::BuildScope scope(e);
  GameObject* holder = e.CreateObject("GameplayManger");
  auto* templates = holder->AddComponent<CareerTemplates>();
  auto* m = holder->AddComponent<GameplayManger>();
  m->VehicleCamera = camera;
  m->VehicleControls = controls;
  m->incrementalSpeed = 1.0f;
  m->Env = world;
  m->TrafiicObj = traffic;
  career_scene::AddRickshawTemplates(*m, *templates);
  FitRickshawsToMap(*templates, map);
  career_scene::BuildCareerUi(e, *m);
  career_scene::BuildMinimap(e, *m);
  // Levels by number; a number the map does not hold (a map with problems) starts level 1's route.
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
  // A stop line is on the route when the route's line passes within half a road of its centre.
  career_scene::BuildNextSignalMarker(e, map.roadWidth * 0.5f);
  career_scene::BuildIntros(e, *m);
}

}  // namespace rk
