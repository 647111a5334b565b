#pragma once
// The open map's ground, roads, kerbs, buildings and place volumes, built from primitives.
#include <string>

namespace rk {

class Engine;
class GameObject;
struct OpenMap;

// Tags of the place volumes (trigger boxes) the player's rickshaw meets.
std::string PlaceTag(int kind);

struct MapPlace;
// The tag of a place's volume; checkpoints by their kind ("CheckPointFuel", "CheckPointRepair").
std::string PlaceTagOf(const MapPlace& place);
// The place is a later item of a chain: the item before it shows it.
bool FollowsInChain(const OpenMap& map, int place);

// Builds the map under one root object ("OpenMap") and returns it.
GameObject* BuildOpenMapWorld(Engine& e, const OpenMap& map);

}  // namespace rk
