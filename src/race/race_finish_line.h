#pragma once
// RaceFinishLine: the player's arrival at the race's finish (an object tagged "RoadAnimater" that the road
// brings towards the rickshaw). When the player's rickshaw (tagged "Player") enters its trigger in the
// race: nothing if the run manager's `gameOver` is set; otherwise `gameOver` is set, a line is logged, the
// player is first (`_1stpos`) unless the opponent got there before (`_2ndpos`), and the manager's fail()
// ends the race. The opponent's own arrival is its own contact (AIRikshawControl).
//
// It rides with the road: 6 x run speed towards +x each frame (not as a MoveObject, which pooled traffic
// spawning over it would take off the road).
#include "platform/core/component.h"

namespace rk {

class Collider;

class RaceFinishLine : public Component {
 public:
  int arrivals = 0;                           // races this finish has ended (0 or 1)
  static constexpr float kRoadFactor = 6.0f;  // units per second per unit of run speed, as the road

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  // The rule itself, for the player's arrival.
  void PlayerArrived();
};

}  // namespace rk
