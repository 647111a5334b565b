#pragma once
// Ways through the open map's road graph that the map's data does not list: the detour of a repair level
// from its drop to the repair shop.
#include "career/open_map.h"

namespace rk {

// The shortest drivable way (one-way stretches only forwards) from place `from`, driven the way `level`
// drives its edge, to place `to`, as a route: edges in driving order with their directions. The route
// starts on `from`'s edge; it is empty when `to` cannot be reached or `from`'s edge is not on the level.
MapLevel RouteBetween(const OpenMap& map, const MapLevel& level, int from, int to);

// Metres along `route` to `place` (from the start of its first edge); the first edge of the route that
// carries the place counts, or the last with `last` (a detour may end on the edge it starts on). Negative
// when no edge of the route carries it.
float DistanceAlong(const OpenMap& map, const MapLevel& route, int place, bool last = false);

}  // namespace rk
