// The open map's data: the shipped district, where places stand, and the problems a broken file reports.
#include "career/open_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace rk::testing {
namespace {

// Tests the open map loader from two sides. The first tests load the shipped city through
// LoadOpenMap and hold its levels, roads and places to bounds, then pin two places to exact
// positions. The rest feed ParseOpenMap a small map text, kBase, altered through Edit, and look
// for the expected message among the problems it returns. Reading a map yields both a map and a
// list of problem strings, so a broken file is reported as data. The tests share no loaded map:
// every test reads its own.
TEST(OpenMapData, TheShippedCityHoldsTenLevelsOfGrowingLengthAndFiveFreeRides) {
  log::set_quiet(true);
  const OpenMapResult r = LoadOpenMap();
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
  const OpenMap& m = r.map;
  float previous = 0.0f;
  // These counters grow by adding comparisons, where true counts as 1 and false as 0.
  int fuel_levels = 0, repair_levels = 0, late_fuel = 0, late_repair = 0;
  for (int n = 1; n <= 10; ++n) {
    const MapLevel* level = m.Level(n);
    // Must stop the test on null, because the level is dereferenced in the lines that follow.
    ASSERT_NE(level, nullptr) << "level " << n;
    EXPECT_GE(level->spawn, 0);
    // The two lists run in parallel: one direction flag for each road of the route.
    EXPECT_EQ(level->forward.size(), level->route.size());
    const float length = m.RouteLength(level->route);
    // Equal lengths pass; a drop from one level to the next fails. Starting at 0 lets level 1 pass
    // whatever its length.
    EXPECT_GE(length, previous) << "level " << n << " is shorter than the one before";
    previous = length;
    fuel_levels += level->fuelStation >= 0;
    repair_levels += level->repairShop >= 0;
    // Adds 1 when both conditions hold, so levels 1 to 3 are left out. This stops the early levels
    // from satisfying the spread checks below on their own.
    late_fuel += n >= 4 && level->fuelStation >= 0;
    late_repair += n >= 4 && level->repairShop >= 0;
  }
  EXPECT_LE(m.RouteLength(m.Level(1)->route), 450.0f);
  EXPECT_GE(m.RouteLength(m.Level(10)->route), 2400.0f);
  EXPECT_GE(late_fuel, 2) << "fuel levels are spread over the ten";
  EXPECT_GE(late_repair, 2) << "repair levels are spread over the ten";
  // A level with both a fuel station and a repair shop counts twice in this sum.
  EXPECT_GE(fuel_levels + repair_levels, 6);
  EXPECT_EQ(m.freeRides.size(), 5u);
  EXPECT_GE(m.Level(3)->fuelStation, 0) << "level 3 refuels first";
  EXPECT_GE(m.Level(2)->repairShop, 0) << "level 2 has the repair detour";
}

TEST(OpenMapData, TheCityIsAGridWithARingATolledHighwaySignalsAndOneWayStretches) {
  const OpenMapResult r = LoadOpenMap();
  // Stops here on a broken map, since the loops below index edges by numbers taken from the
  // places.
  ASSERT_TRUE(r.ok());
  const OpenMap& m = r.map;
  // The bounds start inside out, so the first node replaces all four. A node at x = 300 makes both
  // x0 and x1 300, and later nodes widen the range from there.
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
  for (const MapNode& n : m.nodes) {
    x0 = std::min(x0, n.x), x1 = std::max(x1, n.x), z0 = std::min(z0, n.z), z1 = std::max(z1, n.z);
  }
  EXPECT_NEAR(x1 - x0, 1200.0f, 1.0f);
  EXPECT_NEAR(z1 - z0, 1200.0f, 1.0f);
  int ring = 0, highway = 0, one_way = 0;
  for (const MapEdge& e : m.edges) {
    // rfind with start position 0 can match at the beginning of the name and nowhere else, so this
    // is a prefix test: "Ring North" would count, "Old Ring" would not.
    ring += e.name.rfind("Ring", 0) == 0;
    highway += e.name.rfind("Highway", 0) == 0;
    one_way += e.oneWay;
  }
  // An exact count, unlike the lower bounds below: adding, splitting or renaming a ring road in
  // the data means changing this number too.
  EXPECT_EQ(ring, 24) << "the ring closes round the whole city";
  EXPECT_GE(highway, 6);
  EXPECT_GE(one_way, 2);
  int tolls_on_highway = 0, fuel = 0, repair = 0, zones = 0;
  for (const MapPlace& p : m.places) {
    // A place refers to its road by index into the edges, so reordering the edges without the
    // places would move every place.
    const std::string& edge = m.edges[static_cast<size_t>(p.edge)].name;
    // Tolls on other roads are not counted, so they can't make up for a missing one on the
    // highway.
    tolls_on_highway += p.kind == PlaceKind::Toll && edge.rfind("Highway", 0) == 0;
    fuel += p.kind == PlaceKind::Fuel;
    repair += p.kind == PlaceKind::Repair;
    zones += p.kind == PlaceKind::LightZone;
  }
  EXPECT_GE(tolls_on_highway, 2);
  EXPECT_GE(fuel, 3);
  EXPECT_GE(repair, 3);
  EXPECT_GE(zones, 4);
  EXPECT_GE(m.signals.size(), 5u);
  EXPECT_FALSE(m.traffic.empty());
  EXPECT_FALSE(m.pedestrians.empty());
}

TEST(OpenMapData, PlacesStandInTheirLaneAtTheirHeight) {
  const OpenMapResult r = LoadOpenMap();
  ASSERT_TRUE(r.ok());
  const OpenMap& m = r.map;
  // StopMarket: 150 m along Home (0,0) -> Market (0,200), left lane; left of northwards is west (-x).
  const glm::vec3 stop = m.PlacePosition(m.places[static_cast<size_t>(m.FindPlace("StopMarket"))]);
  // A quarter of the width from the centre line is the middle of the left half: on a road 8 m wide
  // that is x = -2.
  EXPECT_NEAR(stop.x, -m.roadWidth / 4, 1e-4);
  EXPECT_NEAR(stop.z, 150.0f, 1e-4);
  EXPECT_NEAR(stop.y, m.rideHeight, 1e-4);
  // LightMarket: stop line 25 m along Market (0,200) -> Temple (200,200); its volume just past it, centred.
  const glm::vec3 light = m.PlacePosition(m.places[static_cast<size_t>(m.FindPlace("LightMarket"))]);
  // The offset runs along the road's direction, here +x, so it adds to x while z stays on the
  // centre line. Unlike the stop above, the light's height is 0 and not rideHeight.
  EXPECT_NEAR(light.x, 25.0f + m.lightVolumeOffset, 1e-4);
  EXPECT_NEAR(light.z, 200.0f, 1e-4);
  EXPECT_NEAR(light.y, 0.0f, 1e-4);
}

// A small map that passes every check; each case below breaks one thing.
const char* kBase = R"({
  "nodes": [{"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 0, "z": 100}, {"name": "C", "x": 100, "z": 100},
            {"name": "C2", "x": 200, "z": 100}],
  "edges": [{"name": "AB", "from": "A", "to": "B"}, {"name": "BC", "from": "B", "to": "C", "oneWay": true}],
  "places": [
    {"name": "S", "kind": "spawn", "edge": "AB", "distance": 5, "side": "left"},
    {"name": "P", "kind": "stop", "edge": "AB", "distance": 60, "side": "left"},
    {"name": "D", "kind": "stop", "edge": "BC", "distance": 50, "side": "left"},
    {"name": "L", "kind": "light", "edge": "BC", "distance": 20}
  ],
  "levels": [{"number": 1, "spawn": "S", "route": ["AB", "BC"], "pickup": "P", "drop": "D", "places": ["L"]}],
  "freeRides": []
})";

// Replaces the first match and no other, so the search text must be long enough to pick the right
// spot. A text that isn't found fails the test at once and returns the map unchanged, which shows
// a stale case after kBase has been reworded.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Guards the cases below: if kBase itself had a problem, their messages could come from it and not
// from the edit.
TEST(OpenMapCheck, TheBaseMapPasses) {
  const OpenMapResult r = ParseOpenMap(kBase, "data/openmap.json");
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
  ASSERT_EQ(r.map.levels.size(), 1u);
  // True means the road is driven from its "from" node to its "to" node: A to B, then B to C,
  // which is also the way the one-way BC allows.
  EXPECT_EQ(r.map.levels[0].forward, (std::vector<bool>{true, true}));
}

TEST(OpenMapCheck, EachProblemNamesTheFileTheFieldAndWhatIsWrong) {
  struct Case {
    std::string from, to, problem;
  };
  // Messages are matched as fragments, so the file name is checked in the first case alone. The
  // indexes count from 0 in file order. The tank case traces as follows: the spawn is 5 m along
  // AB, leaving 95 m of it, and the drop is 50 m along BC, so the ride is 145 m, more than the 120
  // m tank.
  const Case cases[] = {
      {R"("to": "B"})", R"("to": "Q"})", "data/openmap.json: field 'edges[0].to': unknown node \"Q\""},
      {R"("x": 100, "z": 100)", R"("x": "far", "z": 100)", "field 'nodes[2].x': must be a number"},
      {R"("kind": "light")", R"("kind": "lamp")", "field 'places[3].kind': unknown kind \"lamp\""},
      {R"("distance": 60)", R"("distance": 160)",
       "field 'places[1].distance': must be between 0 and 100, is 160"},
      {R"("side": "left"},
    {"name": "D")",
       R"("side": "up"},
    {"name": "D")",
       "field 'places[1].side': must be \"left\", \"centre\" or \"right\", is \"up\""},
      {R"("distance": 50, "side": "left")", R"("distance": 22, "side": "left")",
       "field 'places[3].distance': its volume overlaps \"D\""},
      {R"("route": ["AB", "BC"])", R"("route": ["BC", "AB"])",
       "field 'levels[0].route[0]': \"BC\" is one-way"},
      {R"("route": ["AB", "BC"])", R"("route": ["AB"])", "field 'levels[0].drop': does not lie on the route"},
      {R"("pickup": "P", "drop": "D")", R"("pickup": "D", "drop": "P")",
       "field 'levels[0].drop': comes before the pick-up along the route"},
      {R"("pickup": "P")", R"("pickup": "L")", "field 'levels[0].pickup': \"L\" is not a stop"},
      {R"("number": 1)", R"("number": 11)", "field 'levels[0].number': must be between 1 and 10, is 11"},
      {R"("spawn": "S",)", "", "field 'levels[0].spawn': missing"},
      {R"({"name": "C", "x": 100, "z": 100})", R"({"name": "B", "x": 100, "z": 100})",
       "field 'nodes[2].name': \"B\" used twice"},
      {R"("kind": "light", "edge": "BC", "distance": 20})",
       R"("kind": "coin", "edge": "BC", "distance": 20})", "field 'places[3].chain': missing"},
      {R"("kind": "light", "edge": "BC", "distance": 20})",
       R"("kind": "lightZone", "edge": "BC", "distance": 20, "fog": [1, 2]})",
       "field 'places[3].fog': must be three numbers from 0 to 1 (red, green, blue)"},
      {R"("nodes")", R"("tankRange": 120, "nodes")",
       "field 'levels[0].route': runs 145 m, further than a full tank lasts (120 m), with no fuel station or "
       "fuel checkpoint on the way"},
      {R"("freeRides": [])", R"("freeRides": [], "signals": [{"node": "Q"}])",
       "field 'signals[0].node': unknown node \"Q\""},
      {R"("freeRides": [])", R"("freeRides": [], "signals": [{"node": "A"}])",
       "field 'signals[0].node': a signal needs a junction of two roads or more"},
      {R"("freeRides": [])", R"("freeRides": [], "traffic": [{"name": "T", "route": ["AB"]}])",
       "field 'traffic[0].route': must end where it starts (\"A\"), ends at \"B\""},
      {R"("freeRides": [])", R"("freeRides": [], "pedestrians": [{"edge": "AB", "from": 10, "to": 11}])",
       "field 'pedestrians[0].to': the walk is shorter than 2 m"},
  };
  // Every case edits the untouched kBase, so one case's damage doesn't carry over to the next.
  for (const Case& c : cases) {
    const OpenMapResult r = ParseOpenMap(Edit(kBase, c.from, c.to), "data/openmap.json");
    bool found = false;
    // Searches the whole list because one edit can break several things: renaming node C to B
    // gives a duplicate name and also leaves road BC pointing at a node that is gone.
    for (const std::string& p : r.problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << "expected: " << c.problem << "\ngot: " << ::testing::PrintToString(r.problems);
  }
}

TEST(OpenMapCheck, ARouteThatJumpsOrAFileThatIsNoMapIsReported) {
  // The inner edit adds a road CX from C to C2, and the outer one sends the route from AB straight
  // to it. AB ends at B, while CX touches C and C2, so the route has a gap where BC was.
  const std::string jumping =
      Edit(Edit(kBase, R"({"name": "BC", "from": "B", "to": "C", "oneWay": true})",
                R"({"name": "BC", "from": "B", "to": "C"}, {"name": "CX", "from": "C", "to": "C2"})"),
           R"("route": ["AB", "BC"])", R"("route": ["AB", "CX"])");
  const OpenMapResult r = ParseOpenMap(jumping, "data/openmap.json");
  bool found = false;
  for (const std::string& p : r.problems)
    found = found || p.find("field 'levels[0].route[1]': \"CX\" does not start where \"AB\" ends") !=
                         std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(r.problems);

  const OpenMapResult broken = ParseOpenMap("[1, 2", "data/openmap.json");
  // Text that can't be read as an object gives one problem and no follow-up messages about absent
  // fields. The count is asserted first because the next line reads element 0.
  ASSERT_EQ(broken.problems.size(), 1u);
  EXPECT_EQ(broken.problems[0], "data/openmap.json: not a JSON object");
}

}  // namespace
}  // namespace rk::testing
