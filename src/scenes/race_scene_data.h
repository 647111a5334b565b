#pragma once
// The scene values of the race (scene 3 with "Multiplayer" = 1), as data/race.json states them. Each
// member's initial value is the value the game ships with; data/README.md says why.
#include "platform/core/data_fields.h"

namespace rk {

struct RaceOpponentData {
  float maximumforwordrange = 20.0f;    // units ahead of x = 0 a surge reaches before its last 2 s
  float maximumBackrange = 8.0f;        // world x of the back position it holds
  float ForwordSpeedMultiplier = 1.0f;  // surge and catch-up: 10 x this units per second
  float BackSpeedMultiplier = 0.75f;    // drop back: 5 x this units per second (30 / 50 while boosting)
  int Raylength = 25;                   // look-ahead at the start, units (50 surging, 25 holding)
  float vehicleLength = 6.0f;           // units: spacing of the side-clearance rays
  bool toway = false;                   // two-way rule for its lane changes
  float leanDegrees = 10.0f;            // lean while changing lanes
  float leanSeconds = 0.5f;             // tween time of the lean
  float uprightSeconds = 0.25f;         // tween time back to upright
  int pushRaylength = 2;                // units: AIControler's ray (the sideways push after a brush)
  float crashFlightAhead = 8.0f;        // units ahead of the rickshaw where the crash flight lands
  float crashFlightLift = 0.5f;         // crash flight height factor (x 10 units)
  void fields(DataFields& f);
};

struct RacePassengerData {
  float walkSpeed = 4.0f;     // units per second along the path to the seat
  float walkDelay = 0.5f;     // seconds of "Idle" before the walk starts
  float enterSeconds = 0.6f;  // length of "entering"
  void fields(DataFields& f);
};

struct RaceSceneData {
  RaceOpponentData opponent;
  RacePassengerData passengers;
  float cutsceneModelsX = -30.0f;  // world x of the cut-scene models at the kerb, ahead of the start line
  void fields(DataFields& f);

  // data/race.json over the defaults (the defaults alone when the file has a problem, which is logged).
  static RaceSceneData Load();
};

}  // namespace rk
