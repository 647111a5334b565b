/*
 * Ties the race's tuning values to their JSON keys. Each fields() passes a member together with
 * its key, unit and allowed range, and RaceSceneData nests the other two structs as objects, so
 * one Load covers them all.
 */
#include "scenes/race_scene_data.h"

#include "platform/core/data_file.h"

namespace rk {

void RaceOpponentData::fields(DataFields& f) {
  f.Number("maximumforwordrange", maximumforwordrange, "units", 0.0, 200.0);
  // This range alone is not enough: the value is also compared with maximumforwordrange below,
  // after both have been read. With a forward range of 20, a back position of -20 is reported and
  // -19 passes.
  f.Number("maximumBackrange", maximumBackrange, "units", -50.0, 150.0);
  f.Number("ForwordSpeedMultiplier", ForwordSpeedMultiplier, "", 0.0, 10.0);
  f.Number("BackSpeedMultiplier", BackSpeedMultiplier, "", 0.0, 10.0);
  f.Int("Raylength", Raylength, "units", 0, 200);
  f.Number("vehicleLength", vehicleLength, "units", 0.0, 20.0);
  f.Bool("toway", toway);
  f.Number("leanDegrees", leanDegrees, "degrees", 0.0, 45.0);
  // The lower bound is above zero, as for uprightSeconds, because both are tween durations.
  f.Number("leanSeconds", leanSeconds, "seconds", 0.01, 5.0);
  f.Number("uprightSeconds", uprightSeconds, "seconds", 0.01, 5.0);
  f.Int("pushRaylength", pushRaylength, "units", 0, 50);
  f.Number("crashFlightAhead", crashFlightAhead, "units", 0.0, 50.0);
  f.Number("crashFlightLift", crashFlightLift, "x 10 units", 0.0, 2.0);
  // The back position must lie behind the farthest point of a surge, or the AI would surge backwards.
  if (maximumBackrange <= -maximumforwordrange)
    f.Problem("maximumBackrange", "must lie behind the surge's range (above -maximumforwordrange)");
}

void RacePassengerData::fields(DataFields& f) {
  f.Number("walkSpeed", walkSpeed, "units per second", 0.1, 20.0);
  f.Number("walkDelay", walkDelay, "seconds", 0.0, 10.0);
  f.Number("enterSeconds", enterSeconds, "seconds", 0.05, 5.0);
}

void RaceSceneData::fields(DataFields& f) {
  f.Object("opponent", opponent);
  f.Object("passengers", passengers);
  f.Number("cutsceneModelsX", cutsceneModelsX, "units", -400.0, 15.0);
}

RaceSceneData RaceSceneData::Load() { return LoadData<RaceSceneData>("race.json"); }

}  // namespace rk
