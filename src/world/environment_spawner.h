#pragma once
// EnvironmentSpawner: the roadside scenery of scene 3, placed in waves far ahead on both sides of the road
// from the pool's roadside list; now and then (one draw in 50, while none is out) the lake. The copies
// carry a MoveObject with `car` and `Truck` clear, so they stream with the road at 6 x run speed and go
// back to the pool behind the rickshaw. Nothing is placed while a theme change is moving in (the
// "Road manager"'s RoadTransitions.roadTransition).
//
// Sides: spawnPos1 is side 0, spawnPos2 side 1. Scenery is built facing the road from side 0; on side 1
// everything but trees, cacti and the boat is turned 180 degrees about the vertical to face it from there.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class ObjectPool;
class RoadTransitions;

class EnvironmentSpawner : public Component {
 public:
  int minObjectsPerWave = 8, maxObjectsPerWave = 16;  // wave size range [min, max)
  float minSpawnWait = 0.3f, maxSpawnWait = 0.6f;     // spacing factor: seconds x 10 / run speed
  float minWaveWait = 1.0f, maxWaveWait = 3.0f;       // pause between waves, seconds of game time
  glm::vec3 spawnPos1{-320.0f, 0.0f, -16.0f};         // side 0, far ahead
  glm::vec3 spawnPos2{-320.0f, 0.0f, 16.0f};          // side 1, far ahead
  int randomSpawnRange = 6;                           // sideways scatter, units: [-range, range)
  Ref<ObjectPool> objectPool;
  std::string boatName = "boat";               // name of the boat scenery template
  std::string lakeName = "road lake";          // name of the lake template (placed by name, never by Spawn)
  glm::vec3 lakePos{-60.0f, 0.0f, 0.0f};       // where the lake is put
  glm::vec3 randomPos{0.0f};                   // side point of the last placement
  glm::vec3 spawnPos{0.0f};                    // where the last placement went
  Ref<RoadTransitions> roadTransitionsScript;  // found at start on the object named "Road manager"
  int objectsPerWave = 0;                      // size of the current wave (0 at start: a wave pause first)
  float spawnWait = 0.0f;                      // seconds, the spacing wait last drawn
  float waveWait = 0.0f;                       // seconds, the wave pause last drawn

  void Start() override;

  // Places one roadside object, of a kind drawn uniformly among the roadside kinds but the lake, on a side
  // drawn at random; nothing when the pool has none to give.
  void Spawn();
  // Puts the lake at lakePos, unless a lake is out already or the pool has none.
  void PlaceLake();

 private:
  Routine Waves();
  bool Paused() const;
  int LakeIndex() const;
  // The boat's and lake's copy names, made once ("boat(Clone)").
  std::string boat_clone_, lake_clone_;
};

}  // namespace rk
