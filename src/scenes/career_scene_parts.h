#pragma once
// The pieces of scene 2 that career_scene.cpp puts together: the level objects with their routes and
// passengers, the rickshaw templates, and the driving view's UI and panels.
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class Engine;
class GameObject;
class GameplayManger;
struct MapLevel;
struct OpenMap;

// Owns the templates the scene's components point at, for as long as the scene lives.
class CareerTemplates : public Component {
 public:
  std::deque<ObjectTemplate> items;
  const ObjectTemplate* Add(ObjectTemplate t) {
    items.push_back(std::move(t));
    return &items.back();
  }
};

// On a level object: switches on the map's places the level uses (lights, tolls, chains, zones) when the
// level is activated.
class LevelPlaces : public Component {
 public:
  std::vector<Ref<GameObject>> places;
  void OnEnable() override {
    for (const Ref<GameObject>& p : places)
      if (GameObject* o = p.get()) o->SetActive(true);
  }
};

namespace career_scene {

// The pose of a place on a level's route: its position, facing the way the route drives there.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};
Pose PlacePose(const OpenMap& map, const MapLevel& level, int place);

// A level object (inactive) carrying the route of `level`: spawn, pick-up and drop volumes, guidance,
// passengers and their paths, fuel station and repair point.
GameObject* BuildLevel(Engine& e, const OpenMap& map, const MapLevel& level, const std::string& name,
                       CareerTemplates& templates);

// The three rickshaws of the showroom, each on the engine's vehicle with the player handler.
void AddRickshawTemplates(GameplayManger& manager, CareerTemplates& templates);

// The driving view (bars, coins, controls, engine prompt) and the panels, wired to the manager.
void BuildCareerUi(Engine& e, GameplayManger& manager);

// The minimap ("Minimap", the manager's `map`): a camera from above in the top-right corner, following the
// rickshaw, that also shows the minimap layer (the guidance lines, the rickshaw's marker), which the
// driving view leaves out.
void BuildMinimap(Engine& e, GameplayManger& manager);

// The next-light marker on the minimap layer ("NextSignal"), over the next traffic light on the route of
// the active leg's guidance; built after the levels, whose guidance and lights it follows.
// `reach`: m from a stop line's centre to the route line for the light to be on the route.
void BuildNextSignalMarker(Engine& e, float reach);

// The three intro timelines with typed captions; each ends by starting the gameplay.
void BuildIntros(Engine& e, GameplayManger& manager);

}  // namespace career_scene
}  // namespace rk
