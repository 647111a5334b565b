#pragma once
// The pieces scene 3 is built from, one builder per part, and the scene values they take from
// data/endless.json.
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace rk {

class Engine;
class Camera;
class CarControls;
class CarSpawner;
class MoveObject;
class ObjectPool;
class Endlessgameplaymanger;
class Revive;
class rate_us;

// Physics layers of scene 3.
inline constexpr int kTrafficLayer = 8;  // traffic, construction areas, trains: what the rays see
inline constexpr int kPlayerLayer = 9;

struct EndlessSceneData {
  std::array<float, 5> lanes{-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};  // lane marker z, units
  // Player.
  float startX = 12.0f;  // where the rickshaw starts; the countdown drives it in to x <= 2
  float movespeed = 1.6f;
  float leftMoveRange = 5.36f, rightMoveRange = 5.36f;
  float rollDegrees = 12.0f, rollSeconds = 0.25f;
  float hopLift = 0.3f;  // crash hop height factor (x 10 units)
  // Traffic.
  float spawnX = -150.0f;
  float startSpawnWait = 1.0f;
  int minCarsPerWave = 30, maxCarsPerWave = 50;
  float minCarSpawnWait = 0.85f, maxCarSpawnWait = 1.0f;
  float minCarWaveWait = 0.0f, maxCarWaveWait = 0.0f;
  bool leftSameDirection = false, rightSameDirection = true;
  int prewarm = 2;  // parked copies made per kind before the first frame
  // Road and look.
  float roadPieceLength = 60.0f;
  int roadPieces = 5;
  float roadWidth = 16.0f;
  float fieldOfView = 60.0f;
  float fogDensity = 0.008f;
  float cameraSway = 3.0f;
  // Hazards.
  float trainWarningWait = 0.5f;  // seconds after a train crossing appears before its warning shows
  float messageSeconds = 2.0f;    // how long a warning stays up
  float trainStartX = -90.0f;     // where the scene's own train (TrainEnabler) appears

  static EndlessSceneData Load();
};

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
CarControls* BuildPlayerRickshaw(Engine& e, const EndlessSceneData& d);
// The traffic kinds of the pool, in list order.
void AddTrafficKinds(ObjectPool& pool, const EndlessSceneData& d);
// A train crossing spanning the road, with its warning trigger (shared by the pooled kind and the scene's
// own train).
void BuildTrainCrossing(GameObject& root, const EndlessSceneData& d);
// The HUD and panels, wired to the manager's fields and operations.
void BuildEndlessUi(Engine& e, Endlessgameplaymanger& gm, const EndlessSceneData& d);

}  // namespace rk
