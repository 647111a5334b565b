#pragma once
// Map traffic of the open map: vehicles that follow a closed loop of the road graph in the left lane, as
// kinematic bodies moved by code. A vehicle stops at the stop line of a signalled junction whose light
// for its road is red (or amber, when it can still stop short of the line), and behind whatever is ahead
// in its lane: one forward ray, cast each frame, meets the rickshaw and vehicles heading the same way
// (cross traffic and oncoming traffic are not in its lane). Nothing is allocated per frame.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class TrafficSignal;

// One straight stretch of a loop: along a road, or across a junction to the next road.
struct TrafficLeg {
  glm::vec3 from{0.0f}, to{0.0f};  // world, road level, m
  glm::vec3 direction{0, 0, 1};    // unit, from `from` to `to`
  float length = 0.0f;             // m
  Ref<TrafficSignal> signal;       // the junction at the leg's end, when it is signalled
  int axis = 0;                    // the signal's axis this road belongs to
  float stopLine = -1.0f;          // m along the leg where the vehicle's front stops at red; -1 none
};
using TrafficLoopPath = std::vector<TrafficLeg>;

class MapTrafficCar : public Component {
 public:
  std::shared_ptr<const TrafficLoopPath> loop;  // shared by the loop's vehicles
  float cruiseSpeed = 9.0f;                     // m/s
  float acceleration = 3.0f;                    // m/s²
  float braking = 7.0f;                         // m/s², the most it brakes for a stop line or a queue
  float lookAhead = 9.0f;                       // m the forward ray reaches past the front
  float gap = 3.0f;                             // m kept to whatever is ahead when stopped
  float halfLength = 2.2f;                      // m from the centre to the front
  int rayMask = -1;                             // layers the forward ray meets

  int leg = 0;                 // the leg it is on
  float along = 0.0f;          // m along that leg (of its centre)
  float speed = 0.0f;          // m/s
  bool heldBySignal = false;   // standing or braking for a red or amber light
  bool heldByTraffic = false;  // standing or braking behind something ahead

  // Puts the vehicle `distance` m round its loop from the loop's start, at rest.
  void PlaceAt(float distance);

  void Start() override;
  void Update() override;

 private:
  void Pose();
  // Free road ahead of the front, m, to the nearest thing in the lane; lookAhead when nothing.
  float FreeAhead() const;
  // Room before the stop line the vehicle must keep, m; a large number when it may go.
  float RoomToSignal() const;
};

}  // namespace rk
