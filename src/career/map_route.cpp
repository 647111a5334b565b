/*
 * Finds the shortest drive between two places on the road graph and measures how far along a route
 * a place lies. RouteBetween keeps the direction in which the level drives the starting edge,
 * searches from the node ahead, and returns edges with their directions in the form DistanceAlong
 * reads.
 */
#include "career/map_route.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace rk {
namespace {

// The best way found so far to one node. Infinite cost means not reached; following `node` from
// step to step leads back to the start.
struct Step {
  float cost = std::numeric_limits<float>::infinity();
  int edge = -1;  // the edge that reached the node
  bool forward = true;
  int node = -1;  // the node it came from
};

// The node an edge leaves from and arrives at, driven one way.
int EndNode(const MapEdge& e, bool forward) { return forward ? e.to : e.from; }

}  // namespace

// Adds up whole edges until the one that carries the place. A place's distance is measured from
// its edge's `from` end, so it is mirrored when the edge is driven backwards: after a 100 m edge,
// a place at 20 m on a 50 m edge driven backwards lies at 100 + (50 - 20) = 130 m.
float DistanceAlong(const OpenMap& map, const MapLevel& route, int place, bool last) {
  const MapPlace& p = map.places[static_cast<size_t>(place)];
  float before = 0.0f, found = -1.0f;
  for (size_t i = 0; i < route.route.size(); ++i) {
    const MapEdge& e = map.edges[static_cast<size_t>(route.route[i])];
    if (route.route[i] == p.edge) {
      found = before + (route.forward[i] ? p.distance : e.length - p.distance);
      if (!last) return found;
    }
    before += e.length;
  }
  return found;
}

MapLevel RouteBetween(const OpenMap& map, const MapLevel& level, int from, int to) {
  MapLevel out;
  out.number = level.number;
  const MapPlace& a = map.places[static_cast<size_t>(from)];
  const MapPlace& b = map.places[static_cast<size_t>(to)];
  const auto on_level = std::find(level.route.begin(), level.route.end(), a.edge);
  // Only the level's number is filled in when the starting edge is not on its route.
  if (on_level == level.route.end()) return out;
  const bool first_forward = level.forward[static_cast<size_t>(on_level - level.route.begin())];
  out.route.push_back(a.edge);
  out.forward.push_back(first_forward);
  // The shop further along the same edge: no turn needed.
  if (b.edge == a.edge && (first_forward ? b.distance >= a.distance : b.distance <= a.distance)) return out;

  // Dijkstra over the nodes from the node ahead, by metres driven.
  std::vector<Step> best(map.nodes.size());
  const MapEdge& first = map.edges[static_cast<size_t>(a.edge)];
  // The drive cannot turn round in mid-edge, so the search starts where the first edge ends. The
  // rest of that edge is left out of the costs, being the same for each way.
  const int start = EndNode(first, first_forward);
  best[static_cast<size_t>(start)].cost = 0.0f;
  std::vector<bool> done(map.nodes.size(), false);
  float best_total = std::numeric_limits<float>::infinity();
  int end_node = -1;
  bool end_forward = true;
  for (;;) {
    int n = -1;
    for (size_t i = 0; i < best.size(); ++i)
      if (!done[i] && best[i].cost < std::numeric_limits<float>::infinity() &&
          (n < 0 || best[i].cost < best[static_cast<size_t>(n)].cost))
        n = static_cast<int>(i);
    // Ends when no reachable node is left, or when the nearest one is already as far as the best
    // complete way. With a way of 180 m known and the next node at 190 m, nothing shorter can
    // follow.
    if (n < 0 || best[static_cast<size_t>(n)].cost >= best_total) break;
    done[static_cast<size_t>(n)] = true;
    const float here = best[static_cast<size_t>(n)].cost;
    // Onto the shop's edge from this node.
    const MapEdge& s = map.edges[static_cast<size_t>(b.edge)];
    // On a 100 m edge with the shop at 30 m, coming from this end costs 30 m and from the other 70
    // m. The other end is ruled out on a one-way edge.
    if (s.from == n && here + b.distance < best_total) {
      best_total = here + b.distance, end_node = n, end_forward = true;
    }
    if (s.to == n && !s.oneWay && here + s.length - b.distance < best_total) {
      best_total = here + s.length - b.distance, end_node = n, end_forward = false;
    }
    for (size_t i = 0; i < map.edges.size(); ++i) {
      const MapEdge& e = map.edges[i];
      // Each edge is tried both ways, including the one just driven, so turning back at a node is
      // allowed on two-way roads.
      for (const bool fwd : {true, false}) {
        if ((fwd ? e.from : e.to) != n || (!fwd && e.oneWay)) continue;
        const int next = EndNode(e, fwd);
        Step& st = best[static_cast<size_t>(next)];
        if (!done[static_cast<size_t>(next)] && here + e.length < st.cost)
          st = {here + e.length, static_cast<int>(i), fwd, n};
      }
    }
  }
  // The starting edge was already added, so it is removed again: an empty route is the sign for
  // unreachable.
  if (end_node < 0) {
    out.route.clear();
    out.forward.clear();
    return out;
  }
  // Steps are collected from the end back to the start, then added in reverse. If the shop lies
  // behind on a two-way starting edge, the end node can be the start itself: nothing is collected,
  // and the route is that edge twice, out and back.
  std::vector<std::pair<int, bool>> middle;
  for (int n = end_node; n != start; n = best[static_cast<size_t>(n)].node)
    middle.emplace_back(best[static_cast<size_t>(n)].edge, best[static_cast<size_t>(n)].forward);
  for (auto it = middle.rbegin(); it != middle.rend(); ++it) {
    out.route.push_back(it->first);
    out.forward.push_back(it->second);
  }
  out.route.push_back(b.edge);
  out.forward.push_back(end_forward);
  return out;
}

}  // namespace rk
