#pragma once
// RiverBoats: boats on the river of a road part with water, made with the spawner (so a road part made
// ahead of time brings its boats, and showing it later makes nothing) and sailing while it is shown.
// TriggerScript: a moving push volume for traffic, with buttons.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class RiverBoats : public Component {
 public:
  std::vector<ObjectTemplate> boats;       // the boat templates, one drawn uniformly per boat
  int minBoats = 2, maxBoats = 5;          // boat count: an integer in [min, max)
  std::vector<Ref<GameObject>> moveBoats;  // the boats made

  static constexpr float kSailSpeed = 15.0f;  // units per second, along the spawner's forward
  static constexpr float kBoatY = -8.85f;     // the river's surface below the road
  // The boats are made at x in [-110, -80) and z in [-100, 100) of the spawner's own space (so they sit
  // on its river wherever its road part first appears), and sail on for the whole run: one that has
  // sailed `riverReach` units from the spawner along z comes back in at the other end of the river
  // (a whole 2 x riverReach), so no boat ever drifts far from the road.
  float riverReach = 100.0f;

  void Awake() override;
  void Update() override;
};

class TriggerScript : public Component {
 public:
  float speed = 0.0f;  // units per second along its own +z

  static constexpr float kPush = 6000.0f;  // acceleration along world +z given to a "TrafficCar" body
  static constexpr float kStep = 2.0f;     // units a button moves it along its local x

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnClickLeft();
  void OnClickRight();
};

}  // namespace rk
