// Scene 3 for the endless run ("Multiplayer" = 0): the world, the player's rickshaw, the traffic spawner
// and its pool, the run manager and its screens, wired together. For the race ("Multiplayer" = 1) the
// race set-up (race_scene.h) adds its own objects and makes both rickshaws.
#include "scenes/endless_scene.h"

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/fx/particle_effect.h"
#include "platform/render/camera.h"
#include "scenes/endless_scene_dress.h"
#include "scenes/endless_scene_feel.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/race_scene.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

ParticleEffect* Trail(GameObject* parent, const char* name, glm::vec3 at, glm::vec4 colour, bool looping) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->transform().setLocalPosition(at);
  ParticleEffect* p = o->AddComponent<ParticleEffect>();
  p->playOnAwake = false;
  p->looping = looping;
  p->emissionRate = looping ? 40.0f : 0.0f;
  p->burstCount = looping ? 0 : 30;
  p->maxParticles = 48;
  p->startColour = colour;
  p->startLifetime = 0.4f;
  p->startSpeed = 3.0f;
  return p;
}

// The run's effects on the player's rickshaw and the hit feedback that follows it.
void WirePlayerRickshaw(Engine& e, Endlessgameplaymanger& gm, CarControls& car, Camera* camera) {
  gm.boostParticles = Trail(&car.gameObject(), "boostParticles", {2.6f, 0.6f, 0}, {1, 0.55f, 0.1f, 1}, true);
  gm.checkpointparticle =
      Trail(&car.gameObject(), "checkpointparticle", {1.0f, 2.0f, 0}, {0.3f, 1, 0.4f, 1}, false);
  GameObject* finish = e.CreateObject("finsihparticle", &car.gameObject().transform());
  Trail(finish, "confetti", {-4.0f, 3.0f, 0}, {1, 0.9f, 0.2f, 1}, true)->playOnAwake = true;
  finish->SetActive(false);
  gm.finsihparticle = finish;
  BuildHitFeedback(e, &car.gameObject(), camera);
}

}  // namespace

void BuildEndlessScene(Engine& e) {
  const EndlessSceneData d = EndlessSceneData::Load();
  EndlessWorld world = BuildEndlessWorld(e, d);
  // The road scroller: enabling it at the scene start puts the run speed at 0.
  e.CreateObject("ScrollTexture")->AddComponent<ScrollTexture>();

  GameObject* pool_object = e.CreateObject("ObjectPool");
  ObjectPool* pool = pool_object->AddComponent<ObjectPool>();
  AddTrafficKinds(*pool, d);
  DressTrafficWheels(*pool, d.look);
  BuildRoadside(e, d, *pool);
  pool_object->AddComponent<TrafficPlacer>();

  CarSpawner* spawner = e.CreateObject("CarSpawner")->AddComponent<CarSpawner>();
  spawner->objectPool = pool;
  spawner->leftSameDirection = d.traffic.leftSameDirection;
  spawner->rightSameDirection = d.traffic.rightSameDirection;
  spawner->startSpawnWait = d.traffic.startSpawnWait;
  spawner->normalSchedule = d.traffic.normal;
  spawner->denseSchedule = d.traffic.dense;
  spawner->UseSchedule(d.traffic.normal);
  glm::vec3* points[] = {&spawner->carSpawnPos1, &spawner->carSpawnPos2, &spawner->carSpawnPos3,
                         &spawner->carSpawnPos4, &spawner->carSpawnPos5};
  for (size_t i = 0; i < 5; ++i) *points[i] = {d.traffic.spawnX, 0.0f, d.lanes[i]};
  for (GameObject* m : world.laneMarkers) spawner->candidates.emplace_back(m);
  // The run camera itself: its parent is the rig that the finish cut-scene switches over.
  spawner->Cam = &world.camera->gameObject();
  BuildCollectables(e, d, world.collectables);
  BuildCylinderPool(e, d, world.collectables);

  Endlessgameplaymanger* gm = e.CreateObject("GameplayManager")->AddComponent<Endlessgameplaymanger>();
  gm->playercamera = world.camera;
  gm->Train = world.sceneTrain;
  gm->CollectableContainer = world.collectables;
  gm->Road = world.road;
  BuildEndlessUi(e, *gm, d);

  MarkLanes(world.laneMarkers);
  if (RaceSelected()) {
    // The race set-up makes the player's rickshaw (and the opponent) before the first frame.
    BuildRaceScene(e, d, world, *gm, [&e, d, gm, camera = world.camera](GameObject& root) {
      CarControls* car = BuildPlayerRickshaw(e, d, &root);
      DressPlayerRickshaw(*car, d.look);
      BuildPhaseParts(e, *gm, *car, d, camera);
      WirePlayerRickshaw(e, *gm, *car, camera);
    });
    return;
  }
  CarControls* car = BuildPlayerRickshaw(e, d);
  DressPlayerRickshaw(*car, d.look);
  BuildPhaseParts(e, *gm, *car, d, world.camera);
  WirePlayerRickshaw(e, *gm, *car, world.camera);
}

}  // namespace rk
