#pragma once
// The open map of the career and the free rides (scene 2), as data: a road graph of named nodes joined by
// straight edges, and places put on the edges by distance along them and side. Levels and free rides name
// their places and the edges their route follows. Read from data/openmap.json; every problem names the
// file, the field and what is wrong.
//
// Ground plane: x east, z north, y up; distances in metres. A place's side is seen driving from an edge's
// `from` node to its `to` node: the left lane (-1), the centre line (0), the right lane (+1). Volumes stand
// in the lane, where the rickshaw drives through them; buildings and passengers wait beside it.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

enum class PlaceKind {
  Spawn,       // where the rickshaw starts (on the road, facing along the edge)
  Stop,        // a passenger stop: pick-up or drop
  Fuel,        // a fuel station
  Repair,      // a repair shop
  Toll,        // a toll plaza across the road
  Light,       // a traffic light; its red-light volume sits just past the stop line, across the road
  LightZone,   // a stretch with its own light settings (fog, colours)
  Coin,        // a coin of a chain
  Checkpoint,  // a fuel or repair checkpoint of a chain
};

// The name used in the data ("spawn", "stop", ...), and back; false for an unknown name.
std::string_view PlaceKindName(PlaceKind kind);
bool ParsePlaceKind(std::string_view name, PlaceKind& kind);

struct MapNode {
  std::string name;
  float x = 0.0f, z = 0.0f;  // m
};

struct MapEdge {
  std::string name;
  int from = -1, to = -1;  // node indices
  bool oneWay = false;     // may only be driven from `from` to `to`
  float length = 0.0f;     // m, from the nodes
};

struct MapPlace {
  std::string name;
  PlaceKind kind = PlaceKind::Stop;
  int edge = -1;
  float distance = 0.0f;   // m from the edge's `from` node
  int side = 0;            // -1 left, 0 on the road, +1 right
  float length = 0.0f;     // m along the edge that its volume covers
  std::string chain;       // coins and checkpoints: the chain it belongs to, in order of the data
  std::string checkpoint;  // checkpoints: "fuel" or "repair"
  // Light zones: the fog and sky colour and the sun's colour the scene blends towards inside the zone
  // (red, green, blue, 0..1).
  glm::vec3 fog{0.70f, 0.80f, 0.92f};
  glm::vec3 sun{1.0f, 1.0f, 1.0f};
};

// A signalled junction: every road meeting `node` gets a stop line and a light. Roads along z (north-south)
// and roads along x (east-west) take turns: green, amber, then red while the other axis has its turn; both
// axes stand at red for `allRedSeconds` between turns so the junction clears.
struct MapSignal {
  int node = -1;
  float greenSeconds = 12.0f;  // s
  float amberSeconds = 3.0f;   // s
  float allRedSeconds = 2.0f;  // s
  float offset = 0.0f;         // s into the cycle at the scene's start, so junctions do not switch together
};

// A closed loop of the road graph that map traffic drives round, in the left lane.
struct MapTrafficLoop {
  std::string name;
  std::vector<int> route;     // edge indices in driving order; the last edge ends where the first starts
  std::vector<bool> forward;  // per route edge: driven from `from` to `to`
  int cars = 3;               // vehicles spread evenly round the loop
  float speed = 9.0f;         // m/s cruising
};

// A pedestrian walking to and fro on a pavement beside one edge.
struct MapWalk {
  int edge = -1;
  int side = -1;      // -1 the left pavement, +1 the right one (seen from `from` to `to`)
  float from = 0.0f;  // m along the edge
  float to = 0.0f;    // m along the edge
};

struct MapLevel {
  int number = 0;                          // career level 1..10, or free ride 1..
  std::vector<int> route;                  // edge indices in driving order
  std::vector<bool> forward;               // per route edge: driven from `from` to `to`
  int spawn = -1, pickup = -1, drop = -1;  // place indices
  int fuelStation = -1;                    // fuel levels: the station visited before the pick-up
  int repairShop = -1;                     // repair levels: the shop of the detour after the drop
  std::vector<int> places;                 // other places the level switches on (lights, tolls, chains, ...)
};

struct OpenMap {
  float roadWidth = 8.0f;          // m, kerb to kerb
  float kerbHeight = 0.15f;        // m
  float rideHeight = 0.9f;         // m above the road of stop volumes' centres (the rickshaw's chassis)
  float lightVolumeOffset = 2.0f;  // m past the stop line of a red-light volume's centre
  float signalStopLine = 3.0f;     // m before a signalled junction's paving of its stop line
  float trafficLookAhead = 9.0f;   // m a map vehicle's forward ray reaches
  float trafficGap = 3.0f;         // m a map vehicle keeps to whatever is ahead when stopped
  float pedestrianSpeed = 1.2f;    // m/s along the pavement
  float fullThrottleFuelPerSecond = 0.59f;  // litres per second of the rickshaw at full engine force
  float tankRange = 2500.0f;  // m a full tank lasts; a longer level needs a fuel station or checkpoint
  std::vector<MapNode> nodes;
  std::vector<MapEdge> edges;
  std::vector<MapPlace> places;
  std::vector<MapLevel> levels;  // career levels, by number
  std::vector<MapLevel> freeRides;
  std::vector<MapSignal> signals;
  std::vector<MapTrafficLoop> traffic;
  std::vector<MapWalk> pedestrians;

  int FindNode(std::string_view name) const;
  int FindEdge(std::string_view name) const;
  int FindPlace(std::string_view name) const;
  const MapLevel* Level(int number) const;
  // The signal of a junction node, or null.
  const MapSignal* SignalAt(int node) const;
  // Length of a route in m, along its edges.
  float RouteLength(const std::vector<int>& route) const;

  // Where a place's volume stands, in world space (its centre; stops at ride height).
  glm::vec3 PlacePosition(const MapPlace& place) const;
  // The point at `distance` along an edge, on its centre line at road level.
  glm::vec3 EdgePoint(int edge, float distance) const;
  // The unit direction of an edge, from `from` to `to`.
  glm::vec3 EdgeDirection(int edge) const;
};

struct OpenMapResult {
  OpenMap map;
  std::vector<std::string> problems;  // "data/openmap.json: field 'edges[2].to': unknown node \"Q\""
  bool ok() const { return problems.empty(); }
};

// Reads and checks a map from JSON text; `file` names it in the problems.
OpenMapResult ParseOpenMap(std::string_view json_text, std::string_view file);
// Reads data/openmap.json from the data directory, logging every problem.
OpenMapResult LoadOpenMap();

}  // namespace rk
