// The "Garage" scene: the lane runner's cars on a turning platform with browsing, Buy and its confirmation,
// the "unlocked!" label and the way out to a run (garage_scene_ui.cpp holds the screens); the options
// (pause, quality, touch or tilt, erase all, restart, garage) and the category store
// (garage_scene_store.cpp), switched with the car menu by a toggle.
#include <string>

#include "endless/car_controls.h"
#include "frontend/back_key.h"
#include "frontend/garage.h"
#include "frontend/garage_options.h"
#include "frontend/garage_showcase.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/garage_scene_data.h"
#include "scenes/garage_scene_parts.h"
#include "scenes/scene_builders.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

// A lane-runner car of primitives, as the run's rickshaw is laid out: the body under "car mesh" at the
// run's rest place, a magnet field (off in the garage), an engine and a boost source.
ObjectTemplate CarTemplate(const GarageCarData& car) {
  return ObjectTemplate{
      "car " + car.carName, [car](GameObject& root) {
        Engine& e = root.engine();
        AudioSource* engine_sound = root.AddComponent<AudioSource>();
        engine_sound->clip = AudioClip::Create("rickshaw_engine", 2.0f);
        engine_sound->loop = true;
        engine_sound->outputAudioMixerGroup = "SFX";
        AudioSource* boost = root.AddComponent<AudioSource>();
        boost->clip = AudioClip::Create("boost_loop", 2.0f);
        boost->playOnAwake = false;
        boost->outputAudioMixerGroup = "SFX";
        GameObject* mesh = e.CreateObject("car mesh", &root.transform());
        const glm::vec4 paint{car.colour[0], car.colour[1], car.colour[2], 1.0f};
        const glm::vec4 dark{0.12f, 0.12f, 0.14f, 1.0f};
        shapes::Part(mesh, "body", MeshShape::Box, {0.0f, 0.55f, 0.0f}, {1.3f, 0.7f, 2.2f}, paint);
        shapes::Part(mesh, "hood", MeshShape::Box, {0.0f, 1.55f, -0.1f}, {1.4f, 0.1f, 2.0f}, dark);
        for (float x : {-0.6f, 0.6f})
          for (float z : {0.75f, -0.95f})
            shapes::Part(mesh, "pillar", MeshShape::Box, {x, 1.2f, z}, {0.08f, 0.7f, 0.08f}, dark);
        shapes::Part(mesh, "windscreen", MeshShape::Box, {0.0f, 1.2f, 0.8f}, {1.1f, 0.6f, 0.04f},
                     {0.70f, 0.85f, 0.95f, 1.0f});
        shapes::Part(mesh, "headlight", MeshShape::Sphere, {0.0f, 0.75f, 1.12f}, {0.22f, 0.22f, 0.22f},
                     {1.0f, 0.97f, 0.80f, 1.0f});
        const glm::vec3 wheels[] = {{0.0f, 0.3f, 0.85f}, {-0.72f, 0.3f, -0.7f}, {0.72f, 0.3f, -0.7f}};
        for (const glm::vec3& at : wheels)
          shapes::Part(mesh, "wheel", MeshShape::Cylinder, at, {0.6f, 0.1f, 0.6f}, dark)
              ->transform()
              .Rotate({0.0f, 0.0f, 90.0f});
        GameObject* magnet = e.CreateObject("magnet field", &root.transform());
        shapes::Part(magnet, "field", MeshShape::Sphere, {0.0f, 0.9f, 0.0f}, {4.0f, 4.0f, 4.0f},
                     {0.4f, 0.6f, 1.0f, 0.25f});
        CarControls* controls = root.AddComponent<CarControls>();
        controls->highSpeed = car.highSpeed;
        controls->magnetObject = magnet;
      }};
}

// The showroom floor: a camera a little above and in front, a light, the turning platform at the origin
// and a spinning wheel emblem beside it.
void Stage(Engine& e, const GarageSceneData& d) {
  GameObject* cam = e.CreateObject("GarageCamera");
  cam->transform().setPosition({0.0f, 2.4f, 6.2f});
  cam->transform().setEulerAngles({14.0f, 180.0f, 0.0f});
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 50.0f;
  c->farClipPlane = 60.0f;
  c->backgroundColor = {0.10f, 0.12f, 0.18f, 1.0f};
  GameObject* sun = e.CreateObject("GarageLight");
  sun->transform().setEulerAngles({50.0f, 150.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.1f;
  GameObject* floor = e.CreateObject("GarageFloor");
  shapes::Part(floor, "floor", MeshShape::Box, {0.0f, -0.06f, 0.0f}, {30.0f, 0.1f, 30.0f},
               {0.22f, 0.22f, 0.26f, 1.0f});
  GameObject* platform = e.CreateObject("Platform");
  platform->AddComponent<rotateCar>()->sensitivity = d.turnSensitivity;
  shapes::Part(platform, "PlatformDisc", MeshShape::Cylinder, {0.0f, 0.0f, 0.0f}, {4.2f, 0.05f, 4.2f},
               {0.45f, 0.45f, 0.52f, 1.0f});
  GameObject* emblem = e.CreateObject("Wheel emblem");
  emblem->transform().setPosition({3.4f, 1.6f, -1.5f});
  emblem->AddComponent<Spinner>();
  shapes::Part(emblem, "tyre", MeshShape::Cylinder, {0.0f, 0.0f, 0.0f}, {1.0f, 0.12f, 1.0f},
               {0.1f, 0.1f, 0.1f, 1.0f})
      ->transform()
      .Rotate({90.0f, 0.0f, 0.0f});
  shapes::Part(emblem, "hub", MeshShape::Cylinder, {0.0f, 0.0f, 0.0f}, {0.45f, 0.14f, 0.45f},
               {0.95f, 0.78f, 0.10f, 1.0f})
      ->transform()
      .Rotate({90.0f, 0.0f, 0.0f});
}

}  // namespace

void BuildGarageScene(Engine& e) {
  const GarageSceneData d = LoadData<GarageSceneData>("garage.json");
  Stage(e, d);
  GameObject* holder = e.CreateObject("Garage");
  holder->transform().setEulerAngles({0.0f, d.carYaw, 0.0f});
  AudioSource* click = holder->AddComponent<AudioSource>();
  click->clip = AudioClip::Create("garage_click", 0.08f);
  click->playOnAwake = false;
  click->outputAudioMixerGroup = "SFX";
  AudioSource* short_click = holder->AddComponent<AudioSource>();
  short_click->clip = AudioClip::Create("garage_click_short", 0.05f);
  short_click->playOnAwake = false;
  short_click->outputAudioMixerGroup = "SFX";
  garage* g = holder->AddComponent<garage>();
  for (const GarageCarData& car : d.cars) g->cars.push_back(Car{CarTemplate(car), car.carName, car.carPrice});
  Manager* options = e.CreateObject("Manager")->AddComponent<Manager>();

  GameObject* canvas = ui::Canvas(e, "GarageCanvas");
  garage_ui::Parts parts = garage_ui::CarMenu(canvas, g);
  garage_ui::Store(parts, d);
  garage_ui::Overlays(parts, g, options);
  // The screen transition plays over everything while a scene loads.
  GameObject* transition = e.CreateObject("screen transition", &canvas->transform());
  transition->AddComponent<Animator>()->AddState("idle", 1.0f, true);
  // Escape closes what is open (the options, the purchase question, the location panel), else opens the
  // options; Tab, the arrows and Return work every button.
  AddBackKey(canvas, {"ResumeButton", "BuyNoButton", "LocationBackButton", "OptionsButton"});
}

}  // namespace rk
