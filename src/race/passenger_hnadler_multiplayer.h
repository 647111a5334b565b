#pragma once
// PassengerHnadlerMultiplayer: a passenger of the race who walks along a path to a rickshaw and climbs in.
// Before the first frame: takes its animator and box collider, leaves its third child (index 2, what it
// leaves behind) in the world where it stands, and plays "Idle". PickPassenger (a scene event) plays
// "walking" and starts its path follower. An object tagged "Sit" entering its trigger: collider off, path
// follower off, "entering" on the next frame, and the tweens "cut" of `imageanim` when set. Sitting (the
// end of "entering") deactivates it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Animator;
class BoxCollider;
class Collider;

class PassengerHnadlerMultiplayer : public Component {
 public:
  Ref<Animator> anim;         // taken before the first frame
  Ref<BoxCollider> colider;   // taken before the first frame
  Ref<GameObject> imageanim;  // optional: its tweens "cut" play when the passenger is seated
  bool seated = false;        // the seat trigger has been met

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void PickPassenger();
  void Sitting();

 private:
  Routine EnterNextFrame();
};

}  // namespace rk
