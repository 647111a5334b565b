// City life on the open map: signalled junctions with their lights and red-light volumes, map traffic on
// its loops, and pedestrians on the pavements.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "career/map_traffic.h"
#include "career/open_map.h"
#include "career/pedestrian.h"
#include "career/traffic_signal.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/career_scene_world.h"
#include "scenes/endless_scene_shapes.h"

namespace rk {
namespace {

// Turns the map's data into street life: junctions with lamps and trigger volumes, cars on closed
// loops, and walkers on two-point paths. BuildSignals has to run before the traffic is built,
// because its table of signals, indexed by map node, is what BuildMapTraffic passes on to
// TrafficLoopLegs so that a road leg knows which light ends it. Both sides sort directions with
// the same AxisOf and place the stop line from the same map value, so a car's stop line and the
// lamps agree. Signals and pedestrians hang under the caller's root, while the traffic gets its
// own root, returned switched off.
constexpr float kPoleHeight = 3.2f;              // m to the bottom lamp
constexpr float kLampGap = 0.55f;                // m between lamp centres
constexpr float kPoleFromKerb = 0.8f;            // m outside the kerb
// A fixed distance, not derived from the map's roadWidth: the road has to stay narrower than 2 *
// 5.6 = 11.2 m for the walk to lie outside it.
constexpr float kPavement = 5.6f;                // m from the centre line to a pedestrian's walk
constexpr glm::vec3 kCarSize{1.8f, 1.5f, 4.4f};  // m, a small car
constexpr glm::vec4 kPole{0.22f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 kBarWhite{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kCarColours[4] = {{0.85f, 0.85f, 0.82f, 1.0f},
                                      {0.20f, 0.35f, 0.70f, 1.0f},
                                      {0.65f, 0.15f, 0.15f, 1.0f},
                                      {0.15f, 0.15f, 0.15f, 1.0f}};
constexpr glm::vec4 kPeopleColours[3] = {
    {0.80f, 0.35f, 0.55f, 1.0f}, {0.30f, 0.60f, 0.45f, 1.0f}, {0.90f, 0.70f, 0.25f, 1.0f}};

// Yaw that turns local +z onto `dir`; the height part of `dir` is ignored. For dir = (1, 0, 0),
// atan2(1, 0) is 90 degrees, which carries +z to +x.
glm::quat Facing(const glm::vec3& dir) {
  return glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
}
// The horizontal direction at a right angle to `dir`, with its length kept: (0, 0, 1) gives (-1,
// 0, 0), which is local -x of an object turned by Facing(dir).
glm::vec3 LeftOf(const glm::vec3& dir) { return {-dir.z, 0.0f, dir.x}; }
glm::vec3 NodePoint(const OpenMap& m, int node) {
  return {m.nodes[static_cast<size_t>(node)].x, 0.0f, m.nodes[static_cast<size_t>(node)].z};
}
// Roads along z belong to axis 0, roads along x to axis 1.
int AxisOf(const glm::vec3& dir) { return std::abs(dir.z) >= std::abs(dir.x) ? 0 : 1; }

// A light head on a pole beside the stop line, facing the drivers who come along `dir`.
SignalHead* BuildHead(Engine& e, GameObject* parent, const std::string& name, glm::vec3 at, glm::vec3 dir) {
  GameObject* pole = e.CreateObject(name, &parent->transform());
  pole->transform().setPosition(at);
  // The lamps sit on the pole's local +z side, so the pole is turned against the direction of
  // travel to show them to oncoming drivers.
  pole->transform().setRotation(Facing(-dir));
  // The box is placed by its centre: 3.2 * 0.5 + 0.6 = 2.2 m up with a height of 4.4 m, so the
  // pole runs from the ground to 4.4 m.
  shapes::Part(pole, "Pole", MeshShape::Box, {0, kPoleHeight * 0.5f + 0.6f, 0},
               {0.15f, kPoleHeight + 1.2f, 0.15f}, kPole);
  shapes::Part(pole, "Housing", MeshShape::Box, {0, kPoleHeight + kLampGap, 0.12f}, {0.5f, 1.7f, 0.2f},
               kPole);
  auto* head = pole->AddComponent<SignalHead>();
  // Top: a round red lamp; middle: a diamond amber lamp; bottom: a round green lamp.
  const float y[3] = {kPoleHeight + 2.0f * kLampGap, kPoleHeight + kLampGap, kPoleHeight};
  head->lamps[0] =
      shapes::Part(pole, "LampTop", MeshShape::Sphere, {0, y[0], 0.25f}, glm::vec3(0.38f), kPole);
  MeshRenderer* amber =
      shapes::Part(pole, "LampMiddle", MeshShape::Box, {0, y[1], 0.25f}, glm::vec3(0.28f), kPole);
  // A quarter of a right angle's double, 45 degrees about the facing axis, stands the square on
  // its corner, so amber differs from the round lamps in shape as well as in place.
  amber->transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
  head->lamps[1] = amber;
  head->lamps[2] =
      shapes::Part(pole, "LampBottom", MeshShape::Sphere, {0, y[2], 0.25f}, glm::vec3(0.38f), kPole);
  // The stop bar: a white bar across the lit red lamp, the sign of "stop" without its colour.
  GameObject* bar = e.CreateObject("StopBar", &pole->transform());
  shapes::Part(bar, "StopBarMesh", MeshShape::Box, {0, y[0], 0.45f}, {0.30f, 0.08f, 0.04f}, kBarWhite);
  head->stopBar = bar;
  return head;
}

}  // namespace

// Opens BuildHead to other source files; BuildHead itself sits in the unnamed namespace and cannot
// be linked from outside.
SignalHead* BuildSignalHead(Engine& e, GameObject* parent, const std::string& name, glm::vec3 at,
                            glm::vec3 dir) {
  return BuildHead(e, parent, name, at, dir);
}

// Builds one junction object per map signal and returns a table with an entry for each map node,
// null where the node has no signal. TrafficLoopLegs looks lights up in it by node number, so its
// size and order must follow m.nodes.
std::vector<TrafficSignal*> BuildSignals(Engine& e, GameObject* root, const OpenMap& m) {
  std::vector<TrafficSignal*> by_node(m.nodes.size(), nullptr);
  GameObject* all = e.CreateObject("Signals", &root->transform());
  for (const MapSignal& s : m.signals) {
    const std::string node_name = m.nodes[static_cast<size_t>(s.node)].name;
    GameObject* junction = e.CreateObject("Signal" + node_name, &all->transform());
    const glm::vec3 centre = NodePoint(m, s.node);
    junction->transform().setPosition(centre);
    auto* signal = junction->AddComponent<TrafficSignal>();
    signal->greenSeconds = s.greenSeconds;
    signal->amberSeconds = s.amberSeconds;
    signal->allRedSeconds = s.allRedSeconds;
    // The cycle starts at the map's offset, so junctions with the same timings need not change
    // together.
    signal->time = s.offset;
    for (size_t i = 0; i < m.edges.size(); ++i) {
      const MapEdge& edge = m.edges[i];
      if (edge.from != s.node && edge.to != s.node) continue;
      if (edge.oneWay && edge.from == s.node) continue;  // nobody drives into the junction on it
      // Points into the junction whichever way the edge was drawn: an edge that ends here keeps
      // its direction, a two-way edge that starts here is reversed.
      const glm::vec3 dir = (edge.to == s.node ? 1.0f : -1.0f) * m.EdgeDirection(static_cast<int>(i));
      const int axis = AxisOf(dir);
      // Half the road width gets from the node to the edge of the crossing road, and the map's
      // distance is added to that. With a road of 8 m and a distance of 2 m, the line is 4 + 2 = 6
      // m from the node.
      const float stop_line = m.roadWidth * 0.5f + m.signalStopLine;  // m from the node
      const glm::vec3 line = centre - dir * stop_line;
      GameObject* v = e.CreateObject("RedLight" + node_name + "From" + edge.name, &junction->transform());
      v->tag = "redlight";
      v->layer = layers::kMapVolume;
      // A positive offset moves the volume past the stop line towards the junction. Raised by 1 m
      // and 2 m high, it reaches from the ground to 2 m.
      v->transform().setPosition(line + dir * m.lightVolumeOffset + glm::vec3(0, 1.0f, 0));
      v->transform().setRotation(Facing(dir));
      auto* box = v->AddComponent<BoxCollider>();
      box->size = {m.roadWidth, 2.0f, 2.0f};
      box->isTrigger = true;
      // Volumes and heads are filed under the axis of their approach, so the signal can treat both
      // directions of a street as one group.
      signal->volumes[static_cast<size_t>(axis)].emplace_back(v);
      const glm::vec3 pole_at = line + LeftOf(dir) * (m.roadWidth * 0.5f + kPoleFromKerb);
      signal->heads[static_cast<size_t>(axis)].emplace_back(
          BuildHead(e, junction, "Light" + node_name + "From" + edge.name, pole_at, dir));
    }
    by_node[static_cast<size_t>(s.node)] = signal;
  }
  return by_node;
}

// Makes the closed chain of straight legs that a loop's cars drive: a road leg per route entry,
// with short legs across the junctions between them. route and forward are parallel lists, so they
// need the same length, and `signals` must be the table from BuildSignals for the same map.
std::shared_ptr<TrafficLoopPath> TrafficLoopLegs(const OpenMap& m, const MapTrafficLoop& loop,
                                                 const std::vector<TrafficSignal*>& signals) {
  auto legs = std::make_shared<TrafficLoopPath>();
  // A quarter of the road width from the centre line is the middle of one half of the road: 2 m on
  // a road of 8 m.
  const float lane = m.roadWidth * 0.25f;
  const float half = m.roadWidth * 0.5f;
  for (size_t i = 0; i < loop.route.size(); ++i) {
    const MapEdge& edge = m.edges[static_cast<size_t>(loop.route[i])];
    const bool fwd = loop.forward[i];
    const int a = fwd ? edge.from : edge.to, b = fwd ? edge.to : edge.from;
    const glm::vec3 dir = (fwd ? 1.0f : -1.0f) * m.EdgeDirection(loop.route[i]);
    const glm::vec3 off = LeftOf(dir) * lane;
    TrafficLeg road;
    // Road legs begin and end half a road width from their nodes, which leaves the junction itself
    // to the turn legs.
    road.from = NodePoint(m, a) + dir * half + off;
    road.to = NodePoint(m, b) - dir * half + off;
    if (!legs->empty()) {
      // Across the junction from the last road's end to this one's start.
      TrafficLeg turn;
      turn.from = legs->back().to;
      turn.to = road.from;
      turn.length = glm::length(turn.to - turn.from);
      // Ends that already meet get no turn leg; this also keeps the division below away from a
      // length near zero.
      if (turn.length > 0.01f) {
        turn.direction = (turn.to - turn.from) / turn.length;
        legs->push_back(turn);
      }
    }
    road.length = glm::length(road.to - road.from);
    // A road leg without length falls back to the edge's direction, so no division by zero reaches
    // the cars.
    road.direction = road.length > 0.0f ? (road.to - road.from) / road.length : dir;
    if (TrafficSignal* s = signals[static_cast<size_t>(b)]) {
      road.signal = s;
      road.axis = AxisOf(dir);
      // Measured along the leg, which already ends half a road width before the node, so this is
      // the same line BuildSignals uses: a 60 m leg with a distance of 2 m stops at 58. A leg
      // shorter than the distance stops at its start.
      road.stopLine = std::max(road.length - m.signalStopLine, 0.0f);
    }
    legs->push_back(road);
  }
  // Joins the last road back to the first one, so a car that runs off the end of the list can
  // continue at its beginning. A route of one road gets no closing leg.
  if (legs->size() > 1) {
    TrafficLeg close;
    close.from = legs->back().to;
    close.to = legs->front().from;
    close.length = glm::length(close.to - close.from);
    if (close.length > 0.01f) {
      close.direction = (close.to - close.from) / close.length;
      legs->push_back(close);
    }
  }
  return legs;
}

GameObject* BuildMapTraffic(Engine& e, const OpenMap& m, const std::vector<TrafficSignal*>& signals) {
  GameObject* root = e.CreateObject("TrafiicObj");
  int colour = 0;
  for (const MapTrafficLoop& loop : m.traffic) {
    // One list of legs is shared by all cars of the loop and kept alive by them; it is const
    // because a change would reach each of them.
    const std::shared_ptr<const TrafficLoopPath> legs = TrafficLoopLegs(m, loop, signals);
    float total = 0.0f;
    for (const TrafficLeg& l : *legs) total += l.length;
    for (int i = 0; i < loop.cars; ++i) {
      GameObject* car = e.CreateObject(loop.name + "Car" + std::to_string(i + 1), &root->transform());
      car->tag = "Traffic";
      car->layer = layers::kTraffic;
      // The counter runs on across loops, so a new loop does not start again with the first paint.
      // The 4 is the size of kCarColours.
      const glm::vec4 paint = kCarColours[colour++ % 4];
      shapes::Part(car, "Body", MeshShape::Box, {0, 0.75f, 0}, {kCarSize.x, 0.9f, kCarSize.z}, paint);
      shapes::Part(car, "Cabin", MeshShape::Box, {0, 1.45f, -0.3f}, {1.6f, 0.6f, 2.2f},
                   glm::vec4(glm::vec3(paint) * 0.8f, 1.0f));
      auto* box = car->AddComponent<BoxCollider>();
      box->size = kCarSize;
      box->center = {0, kCarSize.y * 0.5f, 0};
      auto* rb = car->AddComponent<Rigidbody>();
      // Kinematic and without gravity: the car is moved by its driver component, and physics does
      // not push it about.
      rb->isKinematic = true;
      rb->useGravity = false;
      auto* driver = car->AddComponent<MapTrafficCar>();
      driver->loop = legs;
      driver->cruiseSpeed = loop.speed;
      driver->lookAhead = m.trafficLookAhead;
      driver->gap = m.trafficGap;
      driver->halfLength = kCarSize.z * 0.5f;
      // The look-ahead ray is limited to other traffic and the player, so the red-light volumes
      // and the pedestrians, on layers of their own, do not count as obstacles.
      driver->rayMask = layers::Mask(layers::kTraffic) | layers::Mask(layers::kPlayer);
      // Spreads the cars evenly by distance: 4 cars on a loop of 400 m start at 0, 100, 200 and
      // 300. It comes after the fields above because a distance needs the legs to become a place.
      driver->PlaceAt(total * static_cast<float>(i) / static_cast<float>(loop.cars));
    }
  }
  root->SetActive(false);
  return root;
}

void BuildPedestrians(Engine& e, GameObject* root, const OpenMap& m) {
  GameObject* all = e.CreateObject("Pedestrians", &root->transform());
  for (size_t i = 0; i < m.pedestrians.size(); ++i) {
    const MapWalk& w = m.pedestrians[i];
    const glm::vec3 dir = m.EdgeDirection(w.edge);
    // The opposite sense to LeftOf: for dir = (0, 0, 1) and side 1 the walk lies 5.6 m towards +x,
    // and a side of -1 puts it across the road.
    const glm::vec3 out = glm::vec3(dir.z, 0.0f, -dir.x) * (kPavement * static_cast<float>(w.side));
    const glm::vec3 a = m.EdgePoint(w.edge, w.from) + out, b = m.EdgePoint(w.edge, w.to) + out;
    const std::string name = "Pedestrian" + std::to_string(i + 1);
    GameObject* path = e.CreateObject(name + "Walk", &all->transform());
    auto* spline = path->AddComponent<SplinePath>();
    spline->AddPoint(a);
    spline->AddPoint(b);
    // Closing a path of two points makes the walk go from a to b and back again, without a jump to
    // the start.
    spline->closed = true;
    GameObject* person = e.CreateObject(name, &all->transform());
    person->layer = layers::kPedestrian;
    person->tag = "Pedestrian";
    person->transform().setPosition(a);
    shapes::Part(person, "Body", MeshShape::Box, {0, 0.85f, 0}, {0.45f, 1.1f, 0.3f}, kPeopleColours[i % 3]);
    shapes::Part(person, "Head", MeshShape::Sphere, {0, 1.6f, 0}, glm::vec3(0.32f),
                 {0.80f, 0.62f, 0.48f, 1.0f});
    auto* box = person->AddComponent<BoxCollider>();
    box->size = {0.6f, 1.8f, 0.6f};
    box->center = {0, 0.9f, 0};
    box->isTrigger = true;
    person->AddComponent<Animator>()->AddState("walking", 1.0f, true);
    auto* follow = person->AddComponent<PathFollower>();
    follow->path = spline;
    follow->speed = m.pedestrianSpeed;
    follow->loop = true;
    follow->orientToPath = true;
    // Start each at its own point of the walk, so they do not march in step.
    follow->Step(static_cast<float>(i % 5) * 7.0f / std::max(m.pedestrianSpeed, 0.1f));
    auto* walker = person->AddComponent<pedestrian>();
    // Despite its name the field receives the PathFollower, not the SplinePath.
    walker->spline = follow;
  }
}

}  // namespace rk
