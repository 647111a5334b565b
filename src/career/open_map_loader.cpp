// Reading data/openmap.json into an OpenMap, and the checks every level must pass.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "career/open_map.h"
#include "platform/core/data_file.h"
#include "platform/core/log.h"

namespace rk {
namespace {

using nlohmann::json;

// Collects problems as "FILE: field 'PATH': WHAT".
class Reader {
 public:
  // Keeps only a view of the file name and a reference to the problem list, so both must outlive
  // the reader. The read methods add to that list and carry on, which lets one pass gather many
  // problems instead of stopping at the first.
  Reader(std::string_view file, std::vector<std::string>& problems) : file_(file), problems_(problems) {}

  void Problem(const std::string& path, const std::string& what) {
    problems_.push_back(std::string(file_) + ": field '" + path + "': " + what);
  }

  // contains is false for anything but an object, so a list entry that is a plain number has its
  // required fields reported missing. The test must come before the const operator[] below, which
  // may not be given an absent key.
  const json* Field(const json& object, const std::string& path, const char* key, bool required = true) {
    if (!object.contains(key)) {
      if (required) Problem(path + key, "missing");
      return nullptr;
    }
    return &object[key];
  }

  // Writes out only when the value passes, so the caller's default stays for a field that is
  // absent or refused. An optional field may be left out silently, but once present it must be a
  // number in range.
  bool Number(const json& object, const std::string& path, const char* key, float& out, float min, float max,
              bool required = true) {
    const json* v = Field(object, path, key, required);
    if (!v) return false;
    if (!v->is_number()) {
      Problem(path + key, "must be a number");
      return false;
    }
    // Compared as a double before narrowing, so a value too large for a float is refused rather
    // than converted.
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream what;
      what << "must be between " << min << " and " << max << ", is " << v->dump();
      Problem(path + key, what.str());
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool String(const json& object, const std::string& path, const char* key, std::string& out,
              bool required = true) {
    const json* v = Field(object, path, key, required);
    if (!v) return false;
    if (!v->is_string() || v->get<std::string>().empty()) {
      Problem(path + key, "must be a non-empty string");
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

  bool Bool(const json& object, const std::string& path, const char* key, bool& out) {
    const json* v = Field(object, path, key, false);
    if (!v) return false;
    if (!v->is_boolean()) {
      Problem(path + key, "must be true or false");
      return false;
    }
    out = v->get<bool>();
    return true;
  }

  const json* Array(const json& object, const std::string& path, const char* key, bool required = true) {
    const json* v = Field(object, path, key, required);
    if (!v) return nullptr;
    if (!v->is_array()) {
      Problem(path + key, "must be a list");
      return nullptr;
    }
    return v;
  }

  // A name that must refer to an entry: its index, or -1 with a problem.
  template <class Find>
  int Ref(const json& object, const std::string& path, const char* key, const char* what, Find find,
          bool required = true) {
    // String reports a missing or malformed name, the lines below an unknown one. An optional
    // field left out gives -1 with no problem, so -1 alone does not tell a caller that something
    // is wrong.
    std::string name;
    if (!String(object, path, key, name, required)) return -1;
    const int i = find(name);
    if (i < 0) Problem(path + key, std::string("unknown ") + what + " \"" + name + "\"");
    return i;
  }

 private:
  std::string_view file_;
  std::vector<std::string>& problems_;
};

// Ends in a dot so that a key can be appended directly: Item("places", 4) + "edge" gives
// "places[4].edge".
std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]."; }

// Default length along the road of each kind's volume, m.
float DefaultLength(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::Stop:
      return 6.0f;
    case PlaceKind::Fuel:
      return 6.0f;
    case PlaceKind::Repair:
      return 6.0f;
    case PlaceKind::Toll:
      return 4.0f;
    case PlaceKind::Light:
      return 2.0f;
    case PlaceKind::LightZone:
      return 30.0f;
    case PlaceKind::Coin:
      return 1.5f;
    case PlaceKind::Checkpoint:
      return 2.0f;
    case PlaceKind::Spawn:
      return 4.0f;
  }
  return 2.0f;
}

// Light zones are stretches, not volumes one drives into: they may overlap anything.
bool IsVolume(PlaceKind kind) { return kind != PlaceKind::LightZone; }

// Every setting is optional and keeps its OpenMap default when absent or out of range. They are
// read before the lists because the level checks use tankRange and the traffic check uses
// trafficGap.
void ReadSettings(Reader& r, const json& doc, OpenMap& m) {
  r.Number(doc, "", "roadWidth", m.roadWidth, 4.0f, 30.0f, false);
  r.Number(doc, "", "kerbHeight", m.kerbHeight, 0.0f, 1.0f, false);
  r.Number(doc, "", "rideHeight", m.rideHeight, 0.2f, 3.0f, false);
  r.Number(doc, "", "lightVolumeOffset", m.lightVolumeOffset, 0.0f, 10.0f, false);
  r.Number(doc, "", "signalStopLine", m.signalStopLine, 0.5f, 20.0f, false);
  r.Number(doc, "", "trafficLookAhead", m.trafficLookAhead, 2.0f, 50.0f, false);
  r.Number(doc, "", "trafficGap", m.trafficGap, 0.5f, 20.0f, false);
  r.Number(doc, "", "pedestrianSpeed", m.pedestrianSpeed, 0.1f, 5.0f, false);
  r.Number(doc, "", "fullThrottleFuelPerSecond", m.fullThrottleFuelPerSecond, 0.01f, 10.0f, false);
  r.Number(doc, "", "tankRange", m.tankRange, 100.0f, 50000.0f, false);
}

// An optional colour: a list of three numbers 0..1.
void Colour(Reader& r, const json& object, const std::string& path, const char* key, glm::vec3& out) {
  if (!object.contains(key)) return;
  const json& v = object[key];
  // The element test asks for a number before it compares, and out is written only after all three
  // pass, so a bad colour never leaves it half changed.
  if (!v.is_array() || v.size() != 3 ||
      !std::all_of(v.begin(), v.end(), [](const json& c) { return c.is_number() && c >= 0.0 && c <= 1.0; })) {
    r.Problem(path + key, "must be three numbers from 0 to 1 (red, green, blue)");
    return;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void ReadNodes(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "nodes");
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& n = (*list)[i];
    const std::string path = Item("nodes", i);
    MapNode node;
    r.String(n, path, "name", node.name);
    r.Number(n, path, "x", node.x, -5000.0f, 5000.0f);
    r.Number(n, path, "z", node.z, -5000.0f, 5000.0f);
    // The node is not in the list yet, so a hit means an earlier one has the name. It is stored
    // all the same: list positions stay those of the data, and edges that name it raise no
    // problems of their own.
    if (!node.name.empty() && m.FindNode(node.name) >= 0)
      r.Problem(path + "name", "\"" + node.name + "\" used twice");
    m.nodes.push_back(node);
  }
}

void ReadEdges(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "edges");
  if (!list) return;
  const auto node = [&](const std::string& n) { return m.FindNode(n); };
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    const std::string path = Item("edges", i);
    MapEdge edge;
    r.String(e, path, "name", edge.name);
    edge.from = r.Ref(e, path, "from", "node", node);
    edge.to = r.Ref(e, path, "to", "node", node);
    r.Bool(e, path, "oneWay", edge.oneWay);
    // The length needs both ends; with one unknown it stays 0, and the name has been reported
    // already. Nodes at (0, 0) and (30, 40) give 50 m.
    if (edge.from >= 0 && edge.to >= 0) {
      const MapNode& a = m.nodes[static_cast<size_t>(edge.from)];
      const MapNode& b = m.nodes[static_cast<size_t>(edge.to)];
      edge.length = std::hypot(b.x - a.x, b.z - a.z);
      // The minimum also rules out an edge from a node to itself, which has length 0 and no
      // direction.
      if (edge.length < 1.0f) r.Problem(path + "to", "the edge is shorter than 1 m");
    }
    if (!edge.name.empty() && m.FindEdge(edge.name) >= 0)
      r.Problem(path + "name", "\"" + edge.name + "\" used twice");
    m.edges.push_back(edge);
  }
}

void ReadPlaces(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "places");
  if (!list) return;
  const auto edge = [&](const std::string& n) { return m.FindEdge(n); };
  for (size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    const std::string path = Item("places", i);
    MapPlace place;
    r.String(p, path, "name", place.name);
    std::string kind;
    // A missing or unknown kind leaves the default Stop in place, so the default length and the
    // overlap check treat the entry as a stop.
    if (r.String(p, path, "kind", kind) && !ParsePlaceKind(kind, place.kind))
      r.Problem(path + "kind", "unknown kind \"" + kind + "\"");
    place.edge = r.Ref(p, path, "edge", "edge", edge);
    // With nodes held within 5000 m of the origin on each axis, an edge is at most about 14142 m
    // long. 1e6 is thus as good as no upper limit, and an unknown edge does not also bring a
    // complaint about the distance.
    const float edge_length = place.edge >= 0 ? m.edges[static_cast<size_t>(place.edge)].length : 1e6f;
    r.Number(p, path, "distance", place.distance, 0.0f, edge_length);
    std::string side = "centre";
    r.String(p, path, "side", side, false);
    if (side == "left")
      place.side = -1;
    else if (side == "right")
      place.side = 1;
    else if (side == "centre")
      place.side = 0;
    else
      r.Problem(path + "side", "must be \"left\", \"centre\" or \"right\", is \"" + side + "\"");
    // Set before the read, so a place without a length takes its kind's default; kind must
    // therefore be known by now.
    place.length = DefaultLength(place.kind);
    r.Number(p, path, "length", place.length, 0.5f, 500.0f, false);
    // A coin or checkpoint is collected through its chain's effect, which switches it off; one outside a
    // chain would pay at every pass.
    if (place.kind == PlaceKind::Coin || place.kind == PlaceKind::Checkpoint)
      r.String(p, path, "chain", place.chain);
    if (place.kind == PlaceKind::LightZone) {
      Colour(r, p, path, "fog", place.fog);
      Colour(r, p, path, "sun", place.sun);
    }
    if (place.kind == PlaceKind::Checkpoint && r.String(p, path, "checkpoint", place.checkpoint) &&
        place.checkpoint != "fuel" && place.checkpoint != "repair")
      r.Problem(path + "checkpoint", "must be \"fuel\" or \"repair\", is \"" + place.checkpoint + "\"");
    if (!place.name.empty() && m.FindPlace(place.name) >= 0)
      r.Problem(path + "name", "\"" + place.name + "\" used twice");
    m.places.push_back(place);
  }
}

// Two volumes on one edge overlap when their stretches meet and they share a lane (the centre spans both).
void CheckOverlaps(Reader& r, const OpenMap& m) {
  // j starts after i, so a pair is compared once and the later entry gets the problem. Places
  // without an edge are left out, or two of them would seem to share edge -1.
  for (size_t i = 0; i < m.places.size(); ++i) {
    const MapPlace& a = m.places[i];
    if (a.edge < 0 || !IsVolume(a.kind)) continue;
    for (size_t j = i + 1; j < m.places.size(); ++j) {
      const MapPlace& b = m.places[j];
      if (b.edge != a.edge || !IsVolume(b.kind)) continue;
      if (a.side != 0 && b.side != 0 && a.side != b.side) continue;
      // Half the summed lengths is the least distance between centres; both sides are doubled
      // here. A 6 m stop at 100 and a 1.5 m coin at 103 overlap, as 6 < 7.5; at 103.75 they just
      // touch, which is allowed.
      if (std::abs(a.distance - b.distance) * 2.0f < a.length + b.length)
        r.Problem(Item("places", j) + "distance", "its volume overlaps \"" + a.name + "\"");
    }
  }
}

bool Shares(const MapEdge& e, int node) { return e.from == node || e.to == node; }

// A list of edge names into edge indices (-1 for a name that is not an edge, with a problem).
std::vector<int> EdgeList(Reader& r, const OpenMap& m, const json& object, const std::string& path) {
  std::vector<int> out;
  const json* route = r.Array(object, path, "route");
  if (!route) return out;
  for (size_t k = 0; k < route->size(); ++k) {
    const std::string rp = path + "route[" + std::to_string(k) + "]";
    const json& name = (*route)[k];
    int e = -1;
    if (!name.is_string())
      r.Problem(rp, "must be an edge name");
    else if ((e = m.FindEdge(name.get<std::string>())) < 0)
      r.Problem(rp, "unknown edge \"" + name.get<std::string>() + "\"");
    // An invalid entry still takes its slot as -1, so positions match the data in later messages
    // and CheckRoute can tell that the list is not usable.
    out.push_back(e);
  }
  return out;
}

// Route: consecutive edges share a node; the driving direction follows from it; one-way edges only forward.
void CheckRoute(Reader& r, const OpenMap& m, const std::vector<int>& route, std::vector<bool>& forward,
                const std::string& path, bool closed) {
  const size_t n = route.size();
  // Sized before any return, so forward has an entry for each route edge even when the check gives
  // up early; RouteDistance indexes both lists together. Entries not reached stay true.
  forward.assign(n, true);
  if (n == 0) {
    r.Problem(path + "route", "needs at least one edge");
    return;
  }
  for (size_t i = 0; i < n; ++i)
    if (route[i] < 0) return;  // already reported
  const auto edge = [&](size_t i) -> const MapEdge& { return m.edges[static_cast<size_t>(route[i])]; };
  // The first edge's direction: towards the node it shares with the second (or as drawn, when alone).
  if (n > 1) forward[0] = Shares(edge(1), edge(0).to);
  // `at` is the node reached so far. If A runs from N1 to N2 and the next edge B from N1 to N3,
  // they share only N1, so A is driven backwards and `at` begins at N1. If B touches neither end,
  // A also counts as backwards and the loop below reports B.
  int at = forward[0] ? edge(0).to : edge(0).from;
  for (size_t i = 1; i < n; ++i) {
    const MapEdge& e = edge(i);
    if (!Shares(e, at)) {
      r.Problem(path + "route[" + std::to_string(i) + "]",
                "\"" + e.name + "\" does not start where \"" + edge(i - 1).name + "\" ends");
      // Past a break the node reached is unknown, so going on would only add follow-on problems.
      return;
    }
    // Entered at its `from` end the edge is driven forward, otherwise backwards; either way it is
    // left by the opposite end, where the next edge must begin.
    forward[i] = e.from == at;
    at = forward[i] ? e.to : e.from;
  }
  // The node where the first edge is entered as driven. A closed route so needs at least two
  // edges, since a lone edge between two nodes ends at the other one.
  const int start = forward[0] ? edge(0).from : edge(0).to;
  if (closed && at != start)
    r.Problem(path + "route", "must end where it starts (\"" + m.nodes[static_cast<size_t>(start)].name +
                                  "\"), ends at \"" + m.nodes[static_cast<size_t>(at)].name + "\"");
  for (size_t i = 0; i < n; ++i)
    if (edge(i).oneWay && !forward[i])
      r.Problem(path + "route[" + std::to_string(i) + "]",
                "\"" + edge(i).name + "\" is one-way the other way");
}

// Position of a place along the route, in m from the route's start, or -1 when it is not on the route.
float RouteDistance(const OpenMap& m, const MapLevel& level, int place) {
  // Needs a valid place index and a route without -1 entries; ReadLevels tests both before
  // calling.
  const MapPlace& p = m.places[static_cast<size_t>(place)];
  float before = 0.0f;
  for (size_t i = 0; i < level.route.size(); ++i) {
    const MapEdge& e = m.edges[static_cast<size_t>(level.route[i])];
    // On an edge driven backwards the distance counts from its `to` end: after 200 m of earlier
    // edges, a place at 30 on a 100 m edge lies at 230 forwards but at 270 backwards. If the route
    // uses an edge twice, the first pass counts.
    if (level.route[i] == p.edge) return before + (level.forward[i] ? p.distance : e.length - p.distance);
    before += e.length;
  }
  return -1.0f;
}

// Serves career levels and free rides alike. Numbers must be unique only within `out`, so level 1
// and free ride 1 can both exist.
void ReadLevels(Reader& r, const json& doc, OpenMap& m, const char* key, std::vector<MapLevel>& out,
                int max_number) {
  const json* list = r.Array(doc, "", key);
  if (!list) return;
  const auto place = [&](const std::string& n) { return m.FindPlace(n); };
  for (size_t i = 0; i < list->size(); ++i) {
    const json& l = (*list)[i];
    const std::string path = Item(key, i);
    MapLevel level;
    float number = 0.0f;
    if (r.Number(l, path, "number", number, 1.0f, static_cast<float>(max_number))) {
      // Truncated and then compared with what was read: 2.5 becomes 2, differs, and is reported.
      level.number = static_cast<int>(number);
      if (static_cast<float>(level.number) != number) r.Problem(path + "number", "must be a whole number");
      for (const MapLevel& other : out)
        if (other.number == level.number)
          r.Problem(path + "number", "level " + std::to_string(level.number) + " twice");
    }
    level.route = EdgeList(r, m, l, path);
    level.spawn = r.Ref(l, path, "spawn", "place", place);
    level.pickup = r.Ref(l, path, "pickup", "place", place);
    level.drop = r.Ref(l, path, "drop", "place", place);
    level.fuelStation = r.Ref(l, path, "fuelStation", "place", place, false);
    level.repairShop = r.Ref(l, path, "repairShop", "place", place, false);
    if (const json* extra = r.Array(l, path, "places", false)) {
      for (size_t k = 0; k < extra->size(); ++k) {
        const json& name = (*extra)[k];
        const std::string pp = path + "places[" + std::to_string(k) + "]";
        // Unlike a route entry, an unknown name is dropped here, so `places` holds valid indices
        // and the fuel check can use them directly.
        int p = -1;
        if (!name.is_string())
          r.Problem(pp, "must be a place name");
        else if ((p = m.FindPlace(name.get<std::string>())) < 0)
          r.Problem(pp, "unknown place \"" + name.get<std::string>() + "\"");
        else
          level.places.push_back(p);
      }
    }
    // Fills in level.forward, which RouteDistance reads, so it must run before the distance
    // checks. The false lets a level end away from its start.
    CheckRoute(r, m, level.route, level.forward, path, false);

    const auto expect_kind = [&](int p, const char* field, PlaceKind kind) {
      if (p >= 0 && m.places[static_cast<size_t>(p)].kind != kind)
        r.Problem(path + field, "\"" + m.places[static_cast<size_t>(p)].name + "\" is not a " +
                                    std::string(PlaceKindName(kind)));
    };
    expect_kind(level.spawn, "spawn", PlaceKind::Spawn);
    expect_kind(level.pickup, "pickup", PlaceKind::Stop);
    expect_kind(level.drop, "drop", PlaceKind::Stop);
    expect_kind(level.fuelStation, "fuelStation", PlaceKind::Fuel);
    expect_kind(level.repairShop, "repairShop", PlaceKind::Repair);
    // CheckRoute returns no verdict, so the route is tested again: a -1 in it would become an
    // invalid index in RouteDistance.
    const bool routed = std::all_of(level.route.begin(), level.route.end(), [](int e) { return e >= 0; });
    if (routed && !level.route.empty() && level.pickup >= 0 && level.drop >= 0) {
      // Without a valid spawn the route's start stands in, so the distance driven can still be
      // worked out; -1 is left to mean a spawn off the route.
      const float spawn_at = level.spawn >= 0 ? RouteDistance(m, level, level.spawn) : 0.0f;
      const float pick_at = RouteDistance(m, level, level.pickup);
      const float drop_at = RouteDistance(m, level, level.drop);
      if (level.spawn >= 0 && spawn_at < 0.0f) r.Problem(path + "spawn", "does not lie on the route");
      if (pick_at < 0.0f) r.Problem(path + "pickup", "does not lie on the route");
      if (drop_at < 0.0f) r.Problem(path + "drop", "does not lie on the route");
      // The >= 0 tests keep the -1 of a place off the route, already reported, out of the order
      // checks. Equal distances are refused too.
      if (pick_at >= 0.0f && drop_at >= 0.0f && drop_at <= pick_at)
        r.Problem(path + "drop", "comes before the pick-up along the route");
      if (spawn_at >= 0.0f && pick_at >= 0.0f && pick_at <= spawn_at)
        r.Problem(path + "pickup", "comes before the spawn along the route");
      // A level that runs further than a full tank lasts must offer fuel on the way.
      const float shop_at = level.repairShop >= 0 ? RouteDistance(m, level, level.repairShop) : -1.0f;
      // The shop of a detour can lie past the drop, so the farther one counts. From a spawn at 20
      // to a drop at 2400 and a shop at 2700 is 2680 m, over the default 2500 m tank. The inner
      // max keeps the -1 of an off-route spawn from adding a metre.
      const float driven = std::max(drop_at, shop_at) - std::max(spawn_at, 0.0f);
      const bool fuel_on_way =
          level.fuelStation >= 0 || std::any_of(level.places.begin(), level.places.end(), [&](int p) {
            const MapPlace& place = m.places[static_cast<size_t>(p)];
            return place.kind == PlaceKind::Fuel ||
                   (place.kind == PlaceKind::Checkpoint && place.checkpoint == "fuel");
          });
      if (driven > m.tankRange && !fuel_on_way)
        r.Problem(path + "route", "runs " + std::to_string(static_cast<int>(driven)) +
                                      " m, further than a full tank lasts (" +
                                      std::to_string(static_cast<int>(m.tankRange)) +
                                      " m), with no fuel station or fuel checkpoint on the way");
      if (level.fuelStation >= 0) {
        const float fuel_at = RouteDistance(m, level, level.fuelStation);
        if (fuel_at < 0.0f)
          r.Problem(path + "fuelStation", "does not lie on the route");
        else if (pick_at >= 0.0f && fuel_at >= pick_at)
          r.Problem(path + "fuelStation", "must come before the pick-up");
      }
    }
    // Kept in spite of problems, so a caller must look at OpenMapResult::ok before relying on the
    // map.
    out.push_back(level);
  }
}

void ReadSignals(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "signals", false);
  if (!list) return;
  const auto node = [&](const std::string& n) { return m.FindNode(n); };
  for (size_t i = 0; i < list->size(); ++i) {
    const json& s = (*list)[i];
    const std::string path = Item("signals", i);
    MapSignal signal;
    signal.node = r.Ref(s, path, "node", "node", node);
    r.Number(s, path, "greenSeconds", signal.greenSeconds, 1.0f, 120.0f, false);
    r.Number(s, path, "amberSeconds", signal.amberSeconds, 0.5f, 10.0f, false);
    r.Number(s, path, "allRedSeconds", signal.allRedSeconds, 0.0f, 10.0f, false);
    r.Number(s, path, "offset", signal.offset, 0.0f, 300.0f, false);
    if (signal.node >= 0) {
      // An edge counts whichever end touches the node. With a single road there would be no other
      // traffic to take turns with.
      int roads = 0;
      for (const MapEdge& e : m.edges) roads += Shares(e, signal.node) ? 1 : 0;
      if (roads < 2) r.Problem(path + "node", "a signal needs a junction of two roads or more");
      // Must come before the push below, or SignalAt would find this very signal.
      if (m.SignalAt(signal.node)) r.Problem(path + "node", "the junction has a signal already");
    }
    m.signals.push_back(signal);
  }
}

void ReadTraffic(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "traffic", false);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& t = (*list)[i];
    const std::string path = Item("traffic", i);
    MapTrafficLoop loop;
    r.String(t, path, "name", loop.name);
    loop.route = EdgeList(r, m, t, path);
    float cars = static_cast<float>(loop.cars);
    if (r.Number(t, path, "cars", cars, 0.0f, 40.0f, false)) loop.cars = static_cast<int>(cars);
    r.Number(t, path, "speed", loop.speed, 1.0f, 30.0f, false);
    CheckRoute(r, m, loop.route, loop.forward, path, true);
    // Spread evenly, each vehicle needs its own length and gap of the loop.
    const float length = m.RouteLength(loop.route);
    // The first test guards the division. With the default 3 m gap a vehicle needs 7.5 m: four fit
    // on a 30 m loop, but on 29 m each has only 7.25 m and the loop is reported.
    if (loop.cars > 0 && length / static_cast<float>(loop.cars) < 4.5f + m.trafficGap)
      r.Problem(path + "cars", "too many for a loop of " + std::to_string(static_cast<int>(length)) + " m");
    m.traffic.push_back(loop);
  }
}

void ReadPedestrians(Reader& r, const json& doc, OpenMap& m) {
  const json* list = r.Array(doc, "", "pedestrians", false);
  if (!list) return;
  const auto edge = [&](const std::string& n) { return m.FindEdge(n); };
  for (size_t i = 0; i < list->size(); ++i) {
    const json& w = (*list)[i];
    const std::string path = Item("pedestrians", i);
    MapWalk walk;
    walk.edge = r.Ref(w, path, "edge", "edge", edge);
    const float length = walk.edge >= 0 ? m.edges[static_cast<size_t>(walk.edge)].length : 1e6f;
    r.Number(w, path, "from", walk.from, 0.0f, length);
    r.Number(w, path, "to", walk.to, 0.0f, length);
    std::string side = "left";
    r.String(w, path, "side", side, false);
    if (side == "left")
      walk.side = -1;
    else if (side == "right")
      walk.side = 1;
    else
      r.Problem(path + "side", "must be \"left\" or \"right\", is \"" + side + "\"");
    // Taken as an absolute difference because a walk may be given from the far end to the near
    // one: from 40 to 10 is 30 m.
    if (std::abs(walk.to - walk.from) < 2.0f) r.Problem(path + "to", "the walk is shorter than 2 m");
    m.pedestrians.push_back(walk);
  }
}

}  // namespace

OpenMapResult ParseOpenMap(std::string_view json_text, std::string_view file) {
  OpenMapResult result;
  Reader r(file, result.problems);
  // With exceptions switched off, malformed text gives a discarded value instead of a throw; the
  // null means no parser callback.
  json doc = json::parse(json_text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    result.problems.push_back(std::string(file) + ": not a JSON object");
    return result;
  }
  OpenMap& m = result.map;
  ReadSettings(r, doc, m);
  // Names resolve only against entries already read, so this order matters: edges need nodes,
  // places need edges, and levels need both edges and places. Signals count the edges at their
  // node, and traffic and walks look edges up.
  ReadNodes(r, doc, m);
  ReadEdges(r, doc, m);
  ReadPlaces(r, doc, m);
  CheckOverlaps(r, m);
  // Both lists must be present, though either may be empty.
  ReadLevels(r, doc, m, "levels", m.levels, 10);
  ReadLevels(r, doc, m, "freeRides", m.freeRides, 5);
  ReadSignals(r, doc, m);
  ReadTraffic(r, doc, m);
  ReadPedestrians(r, doc, m);
  return result;
}

OpenMapResult LoadOpenMap() {
  const auto path = DataFile::Root() / "openmap.json";
  std::ifstream in(path);
  OpenMapResult result;
  // An unreadable file gives a default map and one problem, so callers see it through ok() just
  // like bad content.
  if (!in) {
    result.problems.push_back("data/openmap.json: cannot be read");
  } else {
    std::stringstream text;
    text << in.rdbuf();
    result = ParseOpenMap(text.str(), "data/openmap.json");
  }
  // ParseOpenMap only collects problems; they reach the log here, whether they came from opening
  // the file or from its content.
  for (const std::string& p : result.problems) log::error(p);
  return result;
}

}  // namespace rk
