#pragma once
// CarSpawner: the traffic waves of the endless run. From tap-to-play on, it draws kinds from the object
// pool and places them at one of five spawn points (one per lane, far ahead), never the same point twice
// in a row. Lanes on a side whose direction flag is clear get oncoming traffic, turned to face the player.
//
// Spawn loop: wait startSpawnWait; then waves of carsPerWave objects spaced by a factor in
// [minCarSpawnWait, maxCarSpawnWait] x 10 / run speed seconds (see RunSpeedWait for the bound at a run
// speed of 0), each wave followed by a pause in [minCarWaveWait, maxCarWaveWait] seconds (at least one
// frame). The schedule operations put one of two schedules (scene data) into the ranges, from the next
// draw on.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data_fields.h"
#include "platform/core/game_object.h"

namespace rk {

class ObjectPool;

// One traffic schedule: the three ranges the spawn loop draws from.
struct TrafficSchedule {
  int minCarsPerWave = 30;  // wave size drawn in [minCarsPerWave, maxCarsPerWave)
  int maxCarsPerWave = 50;
  float minCarSpawnWait = 0.85f;  // spacing factor range (x 10 / run speed seconds)
  float maxCarSpawnWait = 1.0f;
  float minCarWaveWait = 0.0f;  // pause between waves, seconds of game time
  float maxCarWaveWait = 0.0f;

  // The normal schedule: waves of 30..49, spacing factor 0.85..1.0, no pause.
  static constexpr TrafficSchedule Normal() { return {}; }
  // The dense schedule of the truck and tank phases: waves of 80..99, spacing factor 0.1..0.5, no pause.
  static constexpr TrafficSchedule Dense() { return {80, 100, 0.1f, 0.5f, 0.0f, 0.0f}; }
  // Keys as the spawner's fields are named; each minimum must not exceed its maximum.
  void fields(DataFields& f);
};

class CarSpawner : public Component {
 public:
  // The scene-wide instance, set at creation and cleared when destroyed.
  static inline CarSpawner* instance = nullptr;

  bool leftSameDirection = true;   // traffic in lanes with z < 0 travels with the player (false: oncoming)
  bool rightSameDirection = true;  // the same for lanes with z > 0
  float startSpawnWait = 1.0f;     // seconds of game time before the first wave
  int maxCarsPerWave = 50;         // wave size drawn in [minCarsPerWave, maxCarsPerWave)
  int minCarsPerWave = 30;
  float maxCarSpawnWait = 1.0f;  // spacing factor range (x 10 / run speed seconds)
  float minCarSpawnWait = 0.85f;
  float maxCarWaveWait = 0.0f;  // pause between waves, seconds of game time
  float minCarWaveWait = 0.0f;
  TrafficSchedule normalSchedule = TrafficSchedule::Normal();  // put in place by NormalStattrafic
  TrafficSchedule denseSchedule = TrafficSchedule::Dense();    // put in place by truckORtankstate_Traffic
  glm::vec3 carSpawnPos1{-120.0f, 0.0f, -5.36f};               // the five spawn points, one per lane
  glm::vec3 carSpawnPos2{-120.0f, 0.0f, -2.68f};
  glm::vec3 carSpawnPos3{-120.0f, 0.0f, 0.0f};
  glm::vec3 carSpawnPos4{-120.0f, 0.0f, 2.68f};
  glm::vec3 carSpawnPos5{-120.0f, 0.0f, 5.36f};
  Ref<ObjectPool> objectPool;
  int carsPerWave = 0;           // size of the current wave (the first pass may go straight to the pause)
  float carSpawnWait = 0.0f;     // the spacing wait last drawn, seconds
  float carWaveWait = 0.0f;      // the wave pause last drawn, seconds
  glm::vec3 lastSpawnPos{0.0f};  // where the last object was placed
  std::vector<Ref<GameObject>> candidates;  // the five lane markers (read by the player and the AI)
  Ref<GameObject> Cam;                      // the run camera's object (its tweens are played by others)

  void Awake() override;
  void OnDestroy() override;

  // Starts the spawn loop (tap-to-play). A loop already running is left alone.
  void Spawning();
  // The same, for scene events.
  void Startspawn();
  // Places one object from the traffic list; nothing when the list is empty.
  void SpawnNewCar();
  // One of the five spawn points, uniformly.
  glm::vec3 RandomPosition();
  // Dense schedule (truck and tank phases): the ranges of denseSchedule.
  void truckORtankstate_Traffic();
  // Normal schedule: the ranges of normalSchedule.
  void NormalStattrafic();
  // Puts a schedule's ranges in place (the scene's start values, the two operations above).
  void UseSchedule(const TrafficSchedule& schedule);

  bool spawning() const;

 private:
  Routine SpawnLoop();
  const glm::vec3& SpawnPoint(int index) const;
  RoutineHandle loop_;
};

}  // namespace rk
