#pragma once
// The passenger route of one level object: two passengers wait at the pick-up, walk to the rickshaw and
// sit, ride to the drop point, get out and walk away; the level completes when the second walks away. A
// fuel level visits a fuel station first; a repair level breaks down 5 s after boarding and ends with a
// repair detour (GameplayManger).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"

namespace rk {

class Animator;
class BoxCollider;
class Collider;

class LevelHandler : public Component {
 public:
  // The route of the level object activated last.
  static inline LevelHandler* Instance = nullptr;

  Ref<GameObject> PlayerSpawnpos;
  std::vector<Ref<GameObject>> PassengerPos;      // where passenger 0 and 1 stand
  std::vector<const ObjectTemplate*> Passengers;  // entries 0 and 1 are used
  Ref<GameObject> Pickpoint, Droppoint;           // trigger volumes tagged "Pick" and "Drop"
  Ref<GameObject> Pickpath, Droppath;             // guidance to each point
  float passengr2pickwait = 2.0f;                 // s between the two passengers starting to walk in
  float passengr2dropwait = 1.0f;                 // s between the two getting out
  Ref<GameObject> pas1, pas2;
  bool Repairinglevel = false;
  Ref<GameObject> Repairpoint, Repairpath;
  bool Fuellevel = false;
  Ref<GameObject> fuelpoint, fuelpath;
  Ref<GameObject> exitpath;  // the path passengers walk away on (the player handler's, when it has one)

  // The passengers have been picked up: a refuel no longer brings the pick-up point back.
  bool pickedUp = false;
  // The route still waits for the pick-up: a fuel level's refuelling may show the pick-up point.
  bool waitingForPickup() const { return !pickedUp; }

  void PickPassenger();
  void DropPassenger();
  void exitspline();
  void passengeroff();
  void GoforRepairing();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine WalkIn();
  Routine GetOut();
};

// On each passenger: reacts to the rickshaw's seat volume and to the ends of its own animations.
class PassengerHandler : public Component {
 public:
  Ref<Animator> anim;
  Ref<BoxCollider> colider;

  static constexpr float kBreakdownDelay = 5.0f;  // s after the second passenger sits, on repair levels

  void Sitting();  // end of "entering"
  void Exit();     // end of "exit"
  void blast();    // the breakdown of a repair level

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rk
