#pragma once
// The scene values of scene 3, as data/endless.json states them. Each member's initial value is the value
// the game ships with; data/README.md says what each key means and why it has its default, and `fields`
// lists the keys with their units and ranges (the loader maps the file onto them).
#include <array>
#include <string>
#include <vector>

#include "platform/core/data_fields.h"
#include "world/car_spawner.h"

namespace rk {

struct EndlessPlayerData {
  float startX = 12.0f;          // units: where the rickshaw starts; the countdown drives it in to x <= 2
  float movespeed = 1.6f;        // steering rate factor: z changes by 5 x movespeed units per second
  float LeftmoveRange = 5.36f;   // units: steering keeps z above -LeftmoveRange
  float RightmoveRange = 5.36f;  // units: steering keeps z below RightmoveRange
  float rollDegrees = 12.0f;     // degrees: body roll while steering
  float rollSeconds = 0.25f;     // seconds: roll tween
  float hopLift = 0.3f;          // crash hop height factor (x 10 units)
  void fields(DataFields& f);
};

// One kind of the traffic pool: the name its copies carry ("NAME(Clone)"), the look its template builds,
// and how many copies are parked before the first frame.
struct TrafficKindData {
  std::string name;
  std::string look = "saloon";                   // one of TrafficLooks() (endless_scene_parts.h)
  std::array<float, 3> paint{0.8f, 0.8f, 0.8f};  // body colour, red, green, blue in 0..1 (vehicles)
  bool switchLine = false;                       // changes lanes on its own (vehicles)
  int prewarm = 6;                               // copies made and parked before the first frame
  void fields(DataFields& f);
};

struct EndlessTrafficData {
  float spawnX = -150.0f;          // units: world x of the five spawn points
  float startSpawnWait = 1.0f;     // seconds of game time from tap-to-play to the first wave
  bool leftSameDirection = false;  // lanes with z < 0 carry traffic with the player (false: oncoming)
  bool rightSameDirection = true;  // the same for lanes with z > 0
  TrafficSchedule normal = TrafficSchedule::Normal();  // NormalStattrafic, and the spawner's start
  TrafficSchedule dense = TrafficSchedule::Dense();    // truckORtankstate_Traffic
  std::vector<TrafficKindData> kinds = DefaultTrafficKinds();
  void fields(DataFields& f);
  // The pool's kinds in list order as the game ships them.
  static std::vector<TrafficKindData> DefaultTrafficKinds();
};

// One theme change of the streamed road (RoadTransition): after its delay the transition piece moves in,
// then the new theme's road. Both name looks of RoadThemeLooks() (endless_scene_parts.h).
struct RoadThemeChangeData {
  int minDelay = 40;                                 // seconds of game time: the delay is an integer in
  int maxDelay = 60;                                 // [minDelay, maxDelay) after the change before
  std::string transitionRoadObject = "road bridge";  // the piece that joins the old theme to the new
  std::string newRoadObject = "road fields";         // the new theme's road
  void fields(DataFields& f);
};

// The roadside scenery spawner (EnvironmentSpawner) and its kinds in the pool.
struct RoadsideData {
  int minObjectsPerWave = 8;  // objects: wave size drawn in [min, max)
  int maxObjectsPerWave = 16;
  float minSpawnWait = 0.3f;  // x 10 / run speed seconds: spacing of a wave's objects
  float maxSpawnWait = 0.6f;
  float minWaveWait = 1.0f;  // seconds of game time between waves
  float maxWaveWait = 3.0f;
  float spawnX = -320.0f;    // units: world x of both roadside spawn points
  float spawnZ = 16.0f;      // units: spawnPos1 at z = -spawnZ (side 0), spawnPos2 at +spawnZ (side 1)
  int randomSpawnRange = 6;  // units of sideways scatter, drawn in [-range, range)
  int prewarm = 8;           // copies of each kind made and parked at the scene start
  void fields(DataFields& f);
};

// The streamed road: two pieces laid end to end (RoodPooling), their junction triggers (checkpoints in the
// endless run, the finish of the race at the first), the themes and the roadside.
struct EndlessRoadData {
  float pieceLength = 1260.0f;     // units: one junction per piece, so a checkpoint every 30 s at run speed 7
  float junctionLead = 600.0f;     // units from a piece's junction trigger to its end: how far ahead the
                                   // next piece is laid (beyond the camera's 400-unit reach)
  float startX = 40.0f;            // units: world x where the first piece begins (behind the camera)
  float width = 16.0f;             // units across
  float rebaseDistance = 1000.0f;  // units the road's root may travel before it is moved back
  float themeLength = 600.0f;      // units: length of every theme piece; the "Road manager" stands at
                                   // x = 6.65 - themeLength, where a new piece joins the current one
  std::string startRoadObject = "road city";  // the theme in place at the scene start
  std::vector<RoadThemeChangeData> roadTransitions = DefaultThemeChanges();
  RoadsideData roadside;
  int minBoats = 2;  // boats on a river: a count in [minBoats, maxBoats)
  int maxBoats = 5;
  void fields(DataFields& f);
  static std::vector<RoadThemeChangeData> DefaultThemeChanges();
};

struct EndlessLookData {
  float fieldOfView = 60.0f;       // degrees, vertical
  float fogDensity = 0.008f;       // exponential fog per unit; 0 switches fog off
  float cameraSway = 3.0f;         // per second: share of the remaining way the camera rig closes
  float wheelSpin = 120.0f;        // degrees per second per unit of run speed: the rickshaw's wheels roll
  float trafficWheelSpin = 45.0f;  // degrees per second per unit of run speed x a vehicle's randomSpeed
  float steerRate = 90.0f;  // degrees per second the front wheel turns while the rickshaw changes lanes
  int maxSteer = 25;        // degrees the front wheel turns at most either way
  void fields(DataFields& f);
};

struct EndlessHazardData {
  float trainWarningWait = 0.5f;  // seconds after a train crossing appears before its warning shows
  float messageSeconds = 2.0f;    // seconds a warning stays up
  float trainStartX = -90.0f;     // units: where the scene's own train (TrainEnabler) appears
  float trainNearHide = 4.0f;     // metres: a train's wagons are hidden while the camera is this near them
  void fields(DataFields& f);
};

// One carrier the collectables spawner places: "coins" (a row of coins), "boost", "fuel" or "magnet".
struct PickupCarrierData {
  std::string kind = "coins";
  void fields(DataFields& f);
};

// The pickups of the run: the carriers the collectables spawner places in turn, and their values.
struct EndlessCollectablesData {
  float spawnX = -120.0f;                  // units: world x of the three spawn points
  std::array<int, 3> spawnLanes{1, 2, 3};  // lane index (0..4) of each spawn point (spawnLane1..3)
  float startSpawnWait = 3.0f;             // seconds of game time from tap-to-play to the first cycle
  float Spawnwait = 1.0f;                  // seconds between cycles
  // The carriers in the order they are placed (the first copy placed is the second of the list).
  std::vector<PickupCarrierData> carriers{{"coins"}, {"boost"},  {"coins"}, {"fuel"},
                                          {"coins"}, {"magnet"}, {"coins"}, {"boost"}};
  int coinsPerRow = 6;                 // coins in one row
  float coinSpacing = 3.0f;            // units between the coins of a row
  int coinValue = 2;                   // run coins per coin taken
  float magnetEffectDistance = 16.0f;  // units: a running magnet pulls coins this near the rickshaw
  float effectLifetime = 0.5f;         // seconds the pickup sparkle lasts
  float effectSpeed = 4.0f;            // units per second the sparkle rises
  float tokenSpin = 120.0f;            // degrees per second the boost and fuel tokens turn
  float throwX = -40.0f;               // units: world x of the cylinder and letter throwing point
  int throwLane = 2;                   // lane index (0..4) of the throwing point
  int cylinderCopies = 6;              // gas cylinders made at the scene start
  int letterCopies = 2;                // copies of each letter made at the scene start
  float letterSpeed = 10.0f;           // units per second a thrown letter flies
  float letterStopdistance = 10.0f;    // units: world x behind the rickshaw where a missed letter is done
  void fields(DataFields& f);
  static const std::vector<std::string>& CarrierKinds();
};

// The transformations' scene values: the enemy tank's visits and the tank shape's bullets.
struct EndlessPhasesData {
  float enemyTankFirstAfter = 60.0f;     // seconds of run before the enemy tank first comes down the road
  float enemyTankEvery = 150.0f;         // seconds of run between its visits (counted from its leaving)
  float enemyTankStartX = -150.0f;       // units: world x where it appears, in the centre lane
  float enemyTankSpeed = 20.0f;          // units per second, coming in and backing away
  float enemyTankStopdistance = -25.0f;  // units: world x where it holds its place and shoots
  int tankBullets = 10;                  // bullets of the tank shape's gun, made at the scene start
  void fields(DataFields& f);
};

struct EndlessSceneData {
  std::array<float, 5> lanes{-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};  // lane marker z, units
  EndlessPlayerData player;
  EndlessTrafficData traffic;
  EndlessRoadData road;
  EndlessLookData look;
  EndlessHazardData hazards;
  EndlessCollectablesData collectables;
  EndlessPhasesData phases;
  void fields(DataFields& f);

  // data/endless.json over the defaults (the defaults alone when the file has a problem, which is logged).
  static EndlessSceneData Load();
};

}  // namespace rk
