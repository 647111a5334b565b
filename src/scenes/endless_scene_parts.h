#pragma once
// The pieces scene 3 is built from, one builder per part, and the scene values they take from
// data/endless.json (endless_scene_data.h).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "scenes/endless_scene_data.h"

namespace rk {

class CylinderPool;

class Engine;
class Camera;
class CarControls;
class CarSpawner;
class CollectableSpawener;
class MoveObject;
class ObjectPool;
class Endlessgameplaymanger;
class Revive;
class rate_us;

// What the world builder made that the other parts wire up.
struct EndlessWorld {
  std::vector<GameObject*> laneMarkers;
  MoveObject* road = nullptr;
  GameObject* cameraRig = nullptr;
  Camera* camera = nullptr;
  GameObject* collectables = nullptr;
  GameObject* sceneTrain = nullptr;
};

EndlessWorld BuildEndlessWorld(Engine& e, const EndlessSceneData& d);
// The player's rickshaw, on a new object "Player" at the data's start, or built into `into` (a template's
// copy, placed by whoever made it).
CarControls* BuildPlayerRickshaw(Engine& e, const EndlessSceneData& d, GameObject* into = nullptr);
// The rickshaw's body of primitives under `mesh` ("rickshaw body": "body", "skirt", "nose", "canopy", ...).
GameObject* RickshawBody(GameObject* mesh);
// The streamed road: its moving root (returned: the road mover the run manager holds as `Road`) with the
// two road pieces, the junction volume at the rickshaw, and the "Road manager" with the road's themes.
MoveObject* BuildStreamedRoad(Engine& e, const EndlessSceneData& d);
// The looks a road theme piece may name: "road city", "road fields", "road desert" (themes), "road
// bridge" (a river with boats under the road) and "road crossing" (a plain join of two themes).
const std::vector<std::string>& RoadThemeLooks();
// The roadside kinds of the pool (trees, cacti, buildings, billboards, the boat and the lake) and the
// roadside spawner that places them.
void BuildRoadside(Engine& e, const EndlessSceneData& d, ObjectPool& pool);
// The traffic kinds of the pool, in the order of the data's kind list.
void AddTrafficKinds(ObjectPool& pool, const EndlessSceneData& d);
// The looks a traffic kind may name: "hatchback", "saloon", "van", "bus", "lorry", "tanker" (lane
// vehicles), "construction" (a construction area blocking one lane) and "train crossing".
const std::vector<std::string>& TrafficLooks();
// A train crossing spanning the road, with its warning trigger (shared by the pooled kind and the scene's
// own train).
void BuildTrainCrossing(GameObject& root, const EndlessHazardData& hazards);
// Parts of a pooled traffic template (endless_scene_traffic.cpp): the pooled mover with its body, knock
// target and blast, and (unless `tag` is null) the root's own collider under that tag; and the body of a
// lane vehicle of one of the vehicle looks, facing -x.
MoveObject* PooledTrafficRoot(GameObject& root, const char* tag, glm::vec3 collider_centre,
                              glm::vec3 collider_size);
void TrafficVehicleBody(GameObject* body, const std::string& look, glm::vec4 paint);
// The carriers of the pool (endless_scene_carriers.cpp): "gas truck", "helicopter", "ride truck",
// "ramp truck", "tank truck", "ufo truck".
const std::vector<std::string>& CarrierLooks();
bool IsCarrierLook(const std::string& look);
// The pools every gas truck and helicopter throws from (cylinders and letters are reused whichever
// carrier threw them), made once per scene after the scene's own throwing point.
void BuildCarrierThrows(Engine& e, const EndlessSceneData& d);
ObjectTemplate CarrierKindTemplate(const TrafficKindData& kind);
// The thrown objects of a throwing point: gas cylinders and the three letters (endless_scene_pickups.cpp).
ObjectTemplate GasCylinderTemplate();
ObjectTemplate ThrownLetterTemplate(int letter, const EndlessCollectablesData& c);
// The transformations' parts of scene 3 (endless_scene_phases.cpp): the body animations and their
// events, the truck-ride anchors, the tank shape's bullets, the enemy tank and its visits, the crosshair.
void BuildPhaseParts(Engine& e, Endlessgameplaymanger& gm, CarControls& car, const EndlessSceneData& d,
                     Camera* camera);

// The collectables spawner and its pickup carriers (data's carrier list), under the pickups' container.
CollectableSpawener* BuildCollectables(Engine& e, const EndlessSceneData& d, GameObject* container);
// The throwing point of gas cylinders and letters ("CylinderPool"), with its pre-made cylinders and letters.
CylinderPool* BuildCylinderPool(Engine& e, const EndlessSceneData& d, GameObject* container);
// The HUD and panels, wired to the manager's fields and operations.
void BuildEndlessUi(Engine& e, Endlessgameplaymanger& gm, const EndlessSceneData& d);

}  // namespace rk
