/*
 * Maps data/endless.json onto the scene's value structs and holds the longer default lists. Each
 * struct's fields function names its keys with unit and range, then tests what a range alone can't
 * express, such as a minimum above its maximum or an unknown look. EndlessSceneData::fields is the
 * root: it descends through the nested objects and lists first, and then compares values that
 * belong to different structs, such as lanes against steering range and road width. Whatever
 * breaks a rule is passed to the DataFields object as a problem under its key.
 */
#include "scenes/endless_scene_data.h"

#include <algorithm>
#include <cmath>

#include "platform/core/data_file.h"
#include "scenes/endless_scene_parts.h"

namespace rk {
namespace {

// Half the width of the widest vehicle (buses, lorries, tankers: 2.4 units): how far the road must reach
// beyond an outer lane.
constexpr float kWidestVehicleHalfWidth = 1.2f;

// The bands of the bounce-back after a paid hit (CarControls): the centre lane at z = 0, the inner lanes
// farther than 0.75 and nearer than 3.2 from it, the outer ones between 3.2 and 5.7.
constexpr float kCentreBand = 0.75f;
// Both lane tests compare strictly against this bound, so a lane at exactly 3.2 is neither inner
// nor outer and gets reported.
constexpr float kInnerBand = 3.2f;
constexpr float kOuterBand = 5.7f;

}  // namespace

// The steering ranges may be anything from 0 to 6 here. Whether they reach the outer lanes is
// tested in EndlessSceneData::fields, because this struct doesn't see the lanes.
void EndlessPlayerData::fields(DataFields& f) {
  f.Number("startX", startX, "units", 2.0, 40.0);
  f.Number("movespeed", movespeed, "", 0.1, 10.0);
  f.Number("LeftmoveRange", LeftmoveRange, "units", 0.0, 6.0);
  f.Number("RightmoveRange", RightmoveRange, "units", 0.0, 6.0);
  f.Number("rollDegrees", rollDegrees, "degrees", 0.0, 45.0);
  f.Number("rollSeconds", rollSeconds, "seconds", 0.01, 5.0);
  // A factor rather than a height: the default 0.3 means a hop of 0.3 x 10 = 3 units.
  f.Number("hopLift", hopLift, "x 10 units", 0.0, 1.0);
}

void TrafficKindData::fields(DataFields& f) {
  f.String("name", name, /*required=*/true);
  f.String("look", look);
  f.Numbers("paint", paint, "", 0.0, 1.0);
  f.Bool("switchLine", switchLine);
  f.Int("prewarm", prewarm, "copies", 0, 50);
  // A key can be present and still hold an empty text, so this is tested apart from the required
  // flag.
  if (name.empty()) f.Problem("name", "must not be empty");
  const std::vector<std::string>& looks = TrafficLooks();
  // The look must match an entry of TrafficLooks() exactly, capitals and spaces included.
  if (std::find(looks.begin(), looks.end(), look) == looks.end()) {
    std::string known;
    // The separator is left out while the list is still empty, so looks a and b come out as "a",
    // "b".
    for (const std::string& l : looks) known += (known.empty() ? "\"" : ", \"") + l + "\"";
    f.Problem("look", "must be one of " + known + ", is \"" + look + "\"");
  }
}

void EndlessTrafficData::fields(DataFields& f) {
  // The road ahead lies towards negative x, so these bounds put the spawn points 40 to 400 units
  // in front of the origin.
  f.Number("spawnX", spawnX, "units", -400.0, -40.0);
  f.Number("startSpawnWait", startSpawnWait, "seconds", 0.0, 30.0);
  f.Bool("leftSameDirection", leftSameDirection);
  f.Bool("rightSameDirection", rightSameDirection);
  f.Object("normal", normal);
  f.Object("dense", dense);
  // At least one kind is required, so the pool has something to draw from.
  f.List("kinds", kinds, 1, 200);
  // Kinds are addressed by name (TrafficPlacer, tools): two kinds of one name would hide one of them.
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (kinds[i].name == kinds[j].name) {
        // The later entry is the one reported. For the names a, b, a this names kinds[2] and
        // points back to kinds[0].
        f.Problem("kinds[" + std::to_string(i) + "].name", "names the kind \"" + kinds[i].name +
                                                               "\" a second time (first: kinds[" +
                                                               std::to_string(j) + "])");
        // Stops at the earliest match, so a third entry of the same name is reported once, against
        // the first, and not again against the second.
        break;
      }
}

namespace {
// Shared by the start road and the theme changes. It returns silently on an exact match and
// otherwise reports the value under the given key, together with the accepted looks.
void RequireLook(DataFields& f, std::string_view key, const std::string& value) {
  const std::vector<std::string>& looks = RoadThemeLooks();
  if (std::find(looks.begin(), looks.end(), value) != looks.end()) return;
  std::string known;
  for (const std::string& l : looks) known += (known.empty() ? "\"" : ", \"") + l + "\"";
  f.Problem(key, "must be one of " + known + ", is \"" + value + "\"");
}
}  // namespace

void RoadThemeChangeData::fields(DataFields& f) {
  f.Int("minDelay", minDelay, "seconds", 0, 3600);
  f.Int("maxDelay", maxDelay, "seconds", 0, 3600);
  f.String("transitionRoadObject", transitionRoadObject, /*required=*/true);
  f.String("newRoadObject", newRoadObject, /*required=*/true);
  // Equal bounds pass; a reversed pair such as 80 and 50 is reported under minDelay.
  if (minDelay > maxDelay)
    f.Problem("minDelay", "must not be above maxDelay (" + std::to_string(minDelay) + " > " +
                              std::to_string(maxDelay) + ")");
  RequireLook(f, "transitionRoadObject", transitionRoadObject);
  RequireLook(f, "newRoadObject", newRoadObject);
}

void RoadsideData::fields(DataFields& f) {
  f.Int("minObjectsPerWave", minObjectsPerWave, "objects", 0, 1000);
  f.Int("maxObjectsPerWave", maxObjectsPerWave, "objects", 0, 1000);
  // The run speed divides the wait, so objects follow faster as the run speeds up: at run speed 7
  // the default 0.3 gives 0.3 x 10 / 7, about 0.43 seconds.
  f.Number("minSpawnWait", minSpawnWait, "x 10 / run speed seconds", 0.0, 10.0);
  f.Number("maxSpawnWait", maxSpawnWait, "x 10 / run speed seconds", 0.0, 10.0);
  f.Number("minWaveWait", minWaveWait, "seconds", 0.0, 60.0);
  f.Number("maxWaveWait", maxWaveWait, "seconds", 0.0, 60.0);
  f.Number("spawnX", spawnX, "units", -400.0, -40.0);
  // The lower bound fits the default road: half of its 16 units plus the 1 unit to the kerb makes
  // 9.
  f.Number("spawnZ", spawnZ, "units", 9.0, 100.0);
  // Has to agree with spawnZ, which is tested at the end. The defaults bring an object no nearer
  // than 16 - 6 = 10; a range of 7 still passes at 9, and 8 is reported.
  f.Int("randomSpawnRange", randomSpawnRange, "units", 0, 50);
  f.Int("prewarm", prewarm, "copies", 0, 50);
  // The auto parameters let one check serve both the integer and the float pairs. Equal bounds
  // pass, and a reversed pair is reported under the minimum's key.
  const auto pair = [&f](const char* min_key, const char* max_key, auto min, auto max) {
    if (min > max)
      f.Problem(min_key, std::string("must not be above ") + max_key + " (" + DataNumber(min) + " > " +
                             DataNumber(max) + ")");
  };
  pair("minObjectsPerWave", "maxObjectsPerWave", minObjectsPerWave, maxObjectsPerWave);
  pair("minSpawnWait", "maxSpawnWait", minSpawnWait, maxSpawnWait);
  pair("minWaveWait", "maxWaveWait", minWaveWait, maxWaveWait);
  // Scattered towards the road, an object must still stand clear of the kerb (1 unit past the asphalt).
  if (spawnZ - static_cast<float>(randomSpawnRange) < 9.0f)
    f.Problem("randomSpawnRange", "must keep the scenery clear of the road (spawnZ - range at least 9), is " +
                                      std::to_string(randomSpawnRange));
}

void EndlessRoadData::fields(DataFields& f) {
  f.Number("pieceLength", pieceLength, "units", 500.0, 5000.0);
  // The junction sits this far before the piece's end, with the defaults 1260 - 600 = 660 units
  // into it. The lower bound of 420 stays above the camera's 400-unit reach, so the next piece is
  // laid out of sight.
  f.Number("junctionLead", junctionLead, "units", 420.0, 4000.0);
  f.Number("startX", startX, "units", 10.0, 100.0);
  f.Number("width", width, "units", 8.0, 60.0);
  f.Number("rebaseDistance", rebaseDistance, "units", 100.0, 5000.0);
  f.Number("themeLength", themeLength, "units", 420.0, 3000.0);
  f.String("startRoadObject", startRoadObject);
  // An empty list is accepted here, unlike the traffic kinds and the pickup carriers, which need
  // at least one entry.
  f.List("roadTransitions", roadTransitions, 0, 50);
  f.Object("roadside", roadside);
  // With the defaults 2 and 5 a river gets 2, 3 or 4 boats, since the upper bound itself is not
  // drawn.
  f.Int("minBoats", minBoats, "boats", 0, 20);
  f.Int("maxBoats", maxBoats, "boats", 0, 20);
  RequireLook(f, "startRoadObject", startRoadObject);
  // Equality is reported too: a lead as long as the piece would put the junction right at its
  // beginning.
  if (junctionLead >= pieceLength)
    f.Problem("junctionLead", "must be shorter than pieceLength (" + DataNumber(junctionLead) +
                                  " >= " + DataNumber(pieceLength) + ")");
  if (minBoats > maxBoats)
    f.Problem("minBoats", "must not be above maxBoats (" + std::to_string(minBoats) + " > " +
                              std::to_string(maxBoats) + ")");
}

// Each delay runs from the change before it, so the city returns after 40 + 50 + 50 = 140 seconds
// at the earliest. The braces fill the members in declaration order; swapping the two road names
// would still compile.
std::vector<RoadThemeChangeData> EndlessRoadData::DefaultThemeChanges() {
  // Fields over a river about 50 s into the run, the desert half a minute to a minute later, and the city
  // again over a second river: three looks in the first three minutes, then the city stays.
  return {{40, 60, "road bridge", "road fields"},
          {50, 80, "road crossing", "road desert"},
          {50, 80, "road bridge", "road city"}};
}

void EndlessLookData::fields(DataFields& f) {
  f.Number("fieldOfView", fieldOfView, "degrees", 20.0, 120.0);
  f.Number("fogDensity", fogDensity, "per unit", 0.0, 0.1);
  // The lower bound is above zero because a share of 0 would leave the camera rig standing where
  // it is.
  f.Number("cameraSway", cameraSway, "per second", 0.1, 30.0);
  // Multiplied by the run speed: the default 120 at run speed 7 turns the wheels 840 degrees per
  // second.
  f.Number("wheelSpin", wheelSpin, "degrees per second per run speed", 0.0, 2000.0);
  f.Number("trafficWheelSpin", trafficWheelSpin, "degrees per second per run speed and speed factor", 0.0,
           1000.0);
  f.Number("steerRate", steerRate, "degrees per second", 0.0, 1000.0);
  f.Int("maxSteer", maxSteer, "degrees", 0, 60);
}

void EndlessHazardData::fields(DataFields& f) {
  // With the defaults the warning is up from 0.5 to 2.5 seconds after the crossing appears.
  f.Number("trainWarningWait", trainWarningWait, "seconds", 0.0, 10.0);
  f.Number("messageSeconds", messageSeconds, "seconds", 0.1, 10.0);
  f.Number("trainStartX", trainStartX, "units", -400.0, -20.0);
  f.Number("trainNearHide", trainNearHide, "metres", 0.0, 20.0);
}

void EndlessPhasesData::fields(DataFields& f) {
  f.Number("enemyTankFirstAfter", enemyTankFirstAfter, "seconds", 0.0, 3600.0);
  f.Number("enemyTankEvery", enemyTankEvery, "seconds", 10.0, 3600.0);
  f.Number("enemyTankStartX", enemyTankStartX, "units", -400.0, -60.0);
  f.Number("enemyTankSpeed", enemyTankSpeed, "units per second", 1.0, 100.0);
  // This range and that of enemyTankStartX don't overlap: the tank appears at -60 or farther and
  // stops at -55 or nearer, so no comparison of the two is needed. The default approach from -150
  // to -25 is 125 units, 6.25 seconds at speed 20.
  f.Number("enemyTankStopdistance", enemyTankStopdistance, "units", -55.0, -10.0);
  f.Int("tankBullets", tankBullets, "bullets", 1, 50);
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The message in PickupCarrierData::fields spells the kinds out again and must change
// along with it.
const std::vector<std::string>& EndlessCollectablesData::CarrierKinds() {
  static const std::vector<std::string> kinds{"coins", "boost", "fuel", "magnet"};
  return kinds;
}

void PickupCarrierData::fields(DataFields& f) {
  f.String("kind", kind, /*required=*/true);
  const auto& kinds = EndlessCollectablesData::CarrierKinds();
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
    f.Problem("kind", "must be one of coins, boost, fuel, magnet, is \"" + kind + "\"");
}

void EndlessCollectablesData::fields(DataFields& f) {
  f.Number("spawnX", spawnX, "units", -400.0, -40.0);
  // The keys count from 1 but the array and the lanes from 0: spawnLane1 fills spawnLanes[0],
  // whose default 1 is the lane at z = -2.68.
  f.Int("spawnLane1", spawnLanes[0], "lane", 0, 4);
  f.Int("spawnLane2", spawnLanes[1], "lane", 0, 4);
  f.Int("spawnLane3", spawnLanes[2], "lane", 0, 4);
  f.Number("startSpawnWait", startSpawnWait, "seconds", 0.0, 60.0);
  f.Number("Spawnwait", Spawnwait, "seconds", 0.0, 30.0);
  f.List("carriers", carriers, 1, 50);
  f.Int("coinsPerRow", coinsPerRow, "coins", 1, 20);
  // Measured from coin to coin, so the default row of 6 spans 5 x 3 = 15 units.
  f.Number("coinSpacing", coinSpacing, "units", 0.5, 20.0);
  f.Int("coinValue", coinValue, "coins", 0, 1000);
  f.Number("magnetEffectDistance", magnetEffectDistance, "units", 0.0, 200.0);
  f.Number("effectLifetime", effectLifetime, "seconds", 0.05, 10.0);
  // Together with effectLifetime this sets the height: 4 units per second for 0.5 seconds is 2
  // units.
  f.Number("effectSpeed", effectSpeed, "units per second", 0.0, 50.0);
  f.Number("tokenSpin", tokenSpin, "degrees per second", 0.0, 1000.0);
  f.Number("throwX", throwX, "units", -400.0, 0.0);
  f.Int("throwLane", throwLane, "lane", 0, 4);
  f.Int("cylinderCopies", cylinderCopies, "cylinders", 1, 50);
  f.Int("letterCopies", letterCopies, "letters", 1, 10);
  f.Number("letterSpeed", letterSpeed, "units per second", 0.0, 100.0);
  // Never below 0, while throwX is never above 0, so a letter's end point can't lie ahead of where
  // it is thrown.
  f.Number("letterStopdistance", letterStopdistance, "units", 0.0, 100.0);
}

void EndlessSceneData::fields(DataFields& f) {
  f.Numbers("lanes", lanes, "units", -6.0, 6.0);
  f.Object("player", player);
  f.Object("traffic", traffic);
  f.Object("road", road);
  f.Object("look", look);
  f.Object("hazards", hazards);
  f.Object("collectables", collectables);
  f.Object("phases", phases);

  // The lanes as the bounce-back and the spawner's two sides expect them (sorted follows from the bands).
  const auto lane = [&](size_t i) { return DataNumber(lanes[i]); };
  // Compared exactly, so even 0.01 is reported. Traffic direction is set separately for lanes with
  // z below 0 and above 0, and the centre lies between them.
  if (lanes[2] != 0.0f) f.Problem("lanes[2]", "the centre lane must lie at 0, is " + lane(2));
  for (const size_t i : {size_t{1}, size_t{3}}) {
    // Turns the lane into a distance on its proper side. A left lane at -2.68 becomes 2.68, while
    // one wrongly placed at +2.68 becomes -2.68 and fails the test below.
    const float side = i == 1 ? -lanes[i] : lanes[i];
    // Written as a negated "inside" test so that a value that is not a number, for which every
    // comparison is false, is reported as well.
    if (!(side > kCentreBand && side < kInnerBand))
      f.Problem("lanes[" + std::to_string(i) + "]",
                std::string("an inner lane must lie ") + (i == 1 ? "left" : "right") +
                    " of the centre, farther than 0.75 and nearer than 3.2 from it, is " + lane(i));
  }
  for (const size_t i : {size_t{0}, size_t{4}}) {
    // Same sign flip as for the inner lanes: the default -5.36 becomes 5.36, inside 3.2 to 5.7.
    const float side = i == 0 ? -lanes[i] : lanes[i];
    if (!(side > kInnerBand && side < kOuterBand))
      f.Problem("lanes[" + std::to_string(i) + "]",
                std::string("an outer lane must lie ") + (i == 0 ? "left" : "right") +
                    " of the centre, between 3.2 and 5.7 from it, is " + lane(i));
  }
  // Steering must reach the outer lanes, and the road must hold them with room for the widest vehicle.
  if (player.LeftmoveRange < -lanes[0])
    f.Problem("player.LeftmoveRange", "must reach the left outer lane (" + DataNumber(-lanes[0]) + "), is " +
                                          DataNumber(player.LeftmoveRange));
  // Equality passes, as in the defaults, where lane and range are both 5.36. Moving the outer lane
  // to 5.5 means raising the range with it.
  if (player.RightmoveRange < lanes[4])
    f.Problem("player.RightmoveRange",
              "must reach the right outer lane (" + lane(4) + "), is " + DataNumber(player.RightmoveRange));
  // The road is centred on z = 0, so the farther outer lane decides for both sides: 2 x (5.36 +
  // 1.2) = 13.12 units with the default lanes, which the default width of 16 covers.
  const float needed = 2.0f * (std::max(-lanes[0], lanes[4]) + kWidestVehicleHalfWidth);
  // The comparison uses the full value; rounding to hundredths is for the message alone.
  if (road.width < needed)
    f.Problem("road.width", "must hold the outer lanes and the widest vehicle (at least " +
                                DataNumber(std::round(needed * 100.0) / 100.0) + "), is " +
                                DataNumber(road.width));
}

EndlessSceneData EndlessSceneData::Load() { return LoadData<EndlessSceneData>("endless.json"); }

// In a uniform draw a look with more entries comes up more often: four hatchback kinds stand
// against two tankers, so adding or removing an entry shifts the whole mix. Trailing values left
// out take the member defaults, which gives "ContructionArea" grey paint, no lane changes and 6
// prewarmed copies. Names are lookup keys, so their spelling has to stay in step with whoever asks
// for them.
std::vector<TrafficKindData> EndlessTrafficData::DefaultTrafficKinds() {
  // Many vehicle kinds keep the road-blocking train crossing to about one spawn in twenty (the pool draws
  // kinds uniformly). Up to three crossings can be on the road at once in dense traffic.
  return {
      {"hatchback red", "hatchback", {0.80f, 0.12f, 0.10f}, true},
      {"hatchback blue", "hatchback", {0.15f, 0.32f, 0.75f}, true},
      {"saloon white", "saloon", {0.92f, 0.92f, 0.90f}, true},
      {"saloon black", "saloon", {0.12f, 0.12f, 0.14f}, false},
      {"van silver", "van", {0.70f, 0.72f, 0.75f}, true},
      {"bus orange", "bus", {0.95f, 0.55f, 0.10f}, false},
      {"bus teal", "bus", {0.10f, 0.55f, 0.55f}, false},
      {"lorry blue", "lorry", {0.20f, 0.35f, 0.70f}, false},
      {"lorry yellow", "lorry", {0.90f, 0.75f, 0.15f}, false},
      {"tanker", "tanker", {0.80f, 0.80f, 0.82f}, false},
      {"ContructionArea", "construction"},
      {"hatchback yellow", "hatchback", {0.95f, 0.80f, 0.15f}, true},
      {"hatchback green", "hatchback", {0.20f, 0.60f, 0.25f}, true},
      {"saloon red", "saloon", {0.65f, 0.08f, 0.08f}, true},
      {"saloon grey", "saloon", {0.50f, 0.52f, 0.55f}, true},
      {"van white", "van", {0.93f, 0.93f, 0.93f}, true},
      {"van blue", "van", {0.25f, 0.45f, 0.80f}, false},
      {"bus red", "bus", {0.80f, 0.15f, 0.12f}, false},
      {"lorry green", "lorry", {0.25f, 0.50f, 0.25f}, false},
      {"tanker orange", "tanker", {0.95f, 0.50f, 0.10f}, false},
      {"Train crossing", "train crossing", {0.8f, 0.8f, 0.8f}, false, 3},
      {"gas truck", "gas truck", {0.95f, 0.55f, 0.1f}, true},
      {"letter helicopter", "helicopter", {0.2f, 0.5f, 0.3f}, true},
      {"ride truck", "ride truck", {0.3f, 0.45f, 0.75f}, false},
      {"ramp truck", "ramp truck", {0.85f, 0.2f, 0.2f}, false},
      {"tank truck", "tank truck", {0.4f, 0.45f, 0.25f}, false},
      {"ufo truck", "ufo truck", {0.55f, 0.3f, 0.75f}, false},
  };
}

}  // namespace rk
