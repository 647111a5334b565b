#pragma once
// The open map's ground, roads, kerbs, buildings and place volumes, built from primitives.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rk {

class Engine;
class GameObject;
struct OpenMap;
struct MapTrafficLoop;
struct TrafficLeg;
class SignalHead;
class TrafficSignal;

// Tags of the place volumes (trigger boxes) the player's rickshaw meets.
std::string PlaceTag(int kind);

struct MapPlace;
// The tag of a place's volume; checkpoints by their kind ("CheckPointFuel", "CheckPointRepair").
std::string PlaceTagOf(const MapPlace& place);
// The place is a later item of a chain: the item before it shows it.
bool FollowsInChain(const OpenMap& map, int place);

// Builds the map under one root object ("OpenMap") and returns it.
GameObject* BuildOpenMapWorld(Engine& e, const OpenMap& map);

// City life (career_scene_life.cpp). The signalled junctions under `root` ("Signals"), each with its
// red-light volumes and light heads; returned by node index (null where a node has none).
std::vector<TrafficSignal*> BuildSignals(Engine& e, GameObject* root, const OpenMap& map);
// A light head on a pole at `at`, facing the drivers who come along `dir`.
SignalHead* BuildSignalHead(Engine& e, GameObject* parent, const std::string& name, glm::vec3 at,
                            glm::vec3 dir);
// The legs of a traffic loop in the left lane, with the stop lines of its signalled junctions.
std::shared_ptr<std::vector<TrafficLeg>> TrafficLoopLegs(const OpenMap& map, const MapTrafficLoop& loop,
                                                         const std::vector<TrafficSignal*>& signals);
// The map traffic under one inactive root ("TrafiicObj"), which the manager switches on at the start.
GameObject* BuildMapTraffic(Engine& e, const OpenMap& map, const std::vector<TrafficSignal*>& signals);
// The pedestrians on their pavements, under `root` ("Pedestrians").
void BuildPedestrians(Engine& e, GameObject* root, const OpenMap& map);

}  // namespace rk
