#pragma once
// MoveObject: moves every pooled object of scene 3 past the player and reacts to what hits it. Flags set
// on the object's template (partly by the spawner) select the kind:
//
//   lane vehicle      car, sameDirection      drives ahead slower than the road: towards the player at
//                                             randomSpeed x run speed; may change lanes (switchLine)
//   oncoming vehicle  car, !sameDirection     turned 180 degrees by the spawner; 3.5 x randomSpeed x run
//   speed gas truck         car, gastruck           holds 30 units ahead, blows a tyre, four throw cycles
//   letter helicopter car, Heli               holds 10 units ahead, sixteen lane-change cycles, drops a
//   letter special truck     car + Trucktoclimbed / Trucktojump / TruckTank / TruckUfo: a lane vehicle the
//   player
//                                             rides, jumps from, or turns into a tank or UFO with
//   pooled pickup     Collectable             carried at the collectables' height
//   released truck    !car, Truck             drives off ahead smashing traffic, gone after 5 s
//   scenery and road  !car, !Truck            moves with the road at 6 x run speed (Road: never removed)
//
// World axes of scene 3: the player sits near x = 2 facing -x; the world streams towards +x; lanes lie
// across z, 2.68 apart, the centre lane at z = 0. A vehicle's own -x points where it drives (away from the
// player), its own +z is its right; an oncoming vehicle is turned 180 degrees about the vertical.
//
// Objects that pass x = 15 behind the player go back to their pool (IsAdtoStorage) or are deactivated
// (road pieces stay). Knocked-away pooled objects fly their Body to `target` along lerpCurve first.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/anim/hop_curve.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/ray_any.h"

namespace rk {

class Animator;
class CarSpawner;
class Collider;
class ObjectPool;
class ParticleEffect;
struct Collision;

class MoveObject : public Component {
 public:
  // ----- Template flags and references (declaration order of the game's data model) -----
  bool car = true;  // moving-vehicle behaviour (all traffic; false for scenery, road, released truck)
  bool Collectable = false;       // pooled pickup: parented under the collectables container, at its height
  Ref<GameObject> pointingarrow;  // arrow above a special truck; the player hides it when the truck is used
  Ref<GameObject> Body;           // the visible body that flies off when knocked away
  Ref<GameObject> EnergyObj;      // optional: re-shown at every enable (the payload of tank / UFO trucks)
  Ref<ParticleEffect> Blast;      // knock-away, tyre blast and gas-truck finish
  float vehicleLength = 6.0f;     // units: spacing of the side-clearance rays (+L, +L/2, 0, -L/2, -L)
  bool Truck = false;             // released-truck behaviour (set by the player at the end of a ride)
  bool switchLine = false;        // may change lanes on its own
  bool Road = false;              // a road piece: never removed behind the player
  bool IsAdtoStorage = false;     // belongs to the pool: removal parks it there instead of deactivating
  bool gastruck = false;
  bool Heli = false;
  bool Heliautolinechange = false;  // the helicopter may start its next cycle (set it on the template)
  bool drop = false;                // the helicopter has dropped its letter (per activation)
  bool sameDirection = true;        // travels with the player; false: oncoming. Rewritten at every spawn
  std::string poolID;               // "1" traffic / "0" roadside list digit + kind index; set by the pool
  Ref<ObjectPool> objectPool;       // the pool that made it
  bool nearMiss = false;      // set once by the player's near-miss check when this vehicle paid its bonus
  bool collision = false;     // read by the player's near-miss check (true: no bonus); never written here
  float randomSpeed = 0.0f;   // speed factor, drawn in [2.5, 3.0] at every start step
  float nextPos = 0.0f;       // world z the lane change in progress aims at
  Ref<GameObject> lightLeft;  // blinker children "light left" / "light right", found at the start step
  Ref<GameObject> lightRight;
  Ref<CarSpawner> carSpawner;  // the scene's traffic spawner (two-way road check), found at the start step
  float movespeed = 0.0f;      // units per second across, of the lane change in progress (+2, -2 or 0)
  RoutineHandle switchLineSequence;    // the running blinker of the current lane change
  bool Iscollide = false;              // hit from behind: shoots ahead for a second and passes the push on
  bool Trucktoclimbed = false;         // special truck: the player climbs on and rides it
  bool Trucktojump = false;            // special truck: the player jumps from its ramp
  bool TruckTank = false;              // special truck: the player turns into a tank
  bool TruckUfo = false;               // special truck: the player turns into a UFO
  bool gastruckautolinechange = true;  // the gas truck may start its next throw cycle
  Ref<Collider> colider;               // the object's own collision shape, taken at creation
  int layerMask = -1;                  // layers seen by the look-ahead rays (bit N = layer N)
  Ref<Animator> gastankanimater;       // gas truck / helicopter animations
  // Gas truck: the cylinders on its load (four are thrown). Helicopter: the letters it can carry, by number.
  std::vector<Ref<GameObject>> cylinders;
  // The thrower of cylinders and letters; its registered operations "Throwcylinder" and "ThrowLetter" are
  // called by name, so any component that registers them serves.
  Ref<Component> cylinderpool;
  int no = 0;                             // cycle counter of the gas truck and helicopter (per activation)
  Ref<GameObject> target;                 // where the body flies to when knocked away
  HopCurve lerpCurve = HopCurve::Arch();  // height profile of that flight over its normalised time

  // ----- Tuning of the rules (the game's fixed values) -----
  static constexpr float kRemoveX = 15.0f;         // world x behind the player where objects leave
  static constexpr float kLookAhead = 15.0f;       // units, look-ahead ray
  static constexpr float kTruckLookAhead = 10.0f;  // units, released truck's ray
  static constexpr float kRayLift = 0.5f;          // units above the origin where rays start
  static constexpr float kSideRay = 6.0f;          // units, side-clearance rays
  static constexpr float kLaneWidth = 2.68f;       // units between lanes
  static constexpr float kLaneChangeSpeed = 2.0f;  // units per second across
  static constexpr float kBlinkSeconds = 0.25f;    // blinker half period
  static constexpr float kOncomingFactor = 3.5f;   // oncoming speed x randomSpeed x run speed
  static constexpr float kPushedFactor = 8.0f;     // pushed-ahead speed x randomSpeed (not run speed)
  static constexpr float kPushSeconds = 1.0f;      // a push lasts this long after it was first seen
  static constexpr float kRoadFactor = 6.0f;       // scenery and road: 6 x run speed
  static constexpr float kGasTruckHoldX = -30.0f;  // world x where the gas truck holds
  static constexpr float kHeliHoldX = -10.0f;      // world x where the helicopter holds
  static constexpr float kHeliApproach = 30.0f;    // units per second, helicopter approach
  static constexpr int kGasTruckThrows = 4;
  static constexpr float kThrowSeconds = 3.0f;
  static constexpr int kHeliCycles = 16;
  static constexpr float kHeliCycleSeconds = 1.0f;
  static constexpr float kReleasedTruckSeconds = 5.0f;
  static constexpr float kFlightSpeed = 5.0f;    // knock-away flight: distance / this = seconds
  static constexpr float kFlightHeight = 10.0f;  // knock-away flight: curve x this = lift

  // ----- Lifecycle -----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& col) override;
  void OnTriggerEnter(Collider& other) override;

  // The start step: runs before the first frame and again each time the pool hands the object out. New
  // randomSpeed, lane change reset, blinkers and spawner found (car && switchLine), one chance in three
  // of one lane change.
  void StartStep();

  // ----- Operations -----
  // Knock-away: a pooled object switches its collider off, blasts, and flies its Body to `target`, then
  // goes back to the pool; others are removed at once. Ignored while its knock-away flight is under way.
  void Move();
  // Removal: back to the pool (IsAdtoStorage), else deactivation unless a road piece.
  void Adtostorage();
  // End of the knock-away flight.
  void AfterColision();
  // Side clearance towards own +z (leftRight 1) or own -z (0): five rays and the two-way road rule.
  bool canSwitchLine(int leftRight);
  // Lane change attempt after 0.2..0.5 x 10 / run speed seconds (bounded, see RunSpeedWait).
  void OtherLine();
  // Starts the lane change's blinker: movespeed +2 (right) / -2, toggling that light every 0.25 s.
  void SwitchLine(bool right);
  // One throw cycle of the gas truck, or its destroy animation after the fourth throw.
  void gastrucklinechange();
  // One lane-change cycle of the helicopter, or the letter drop after the sixteenth.
  void Helilinechange();
  void DropLetter();
  // Arms one more 5 s timer; the first to expire ends the released truck: it goes back to its pool with
  // its template's flags (or is deactivated, when not pooled).
  void DestroyTruck();
  // Arms one more 1 s timer; each timer clears Iscollide when it expires.
  void Iscollidefalse();
  void Tyreblast();
  // Clears Iscollide (animation event).
  void Revertcollision();
  // Arc flight of `Trans` to `moveto` (see arc_flight.h, eased from the current position), then `action`
  // on this object. RotateTo and scaleTo are accepted and not applied.
  RoutineHandle MoveToPos(Ref<GameObject> Trans, Ref<GameObject> moveto, glm::vec3 RotateTo,
                          glm::vec3 scaleTo, void (MoveObject::*action)(), float speed, HopCurve curve,
                          float maxMagnitude);
  // MoveToPos by name: along lerpCurve (a curve cannot be written as a value), ending with AfterColision as
  // a knock-away does.
  void MoveToPosNamed(Ref<GameObject> Trans, Ref<GameObject> moveto, float speed, float maxMagnitude);

  // True while the knock-away flight runs.
  bool flying() const;
  // Puts back the kind flags of the template (car, Truck) that a truck ride rewrote.
  void RestoreTemplateFlags();

 private:
  friend class ObjectPool;

  void MoveVehicle(float dt, float run);
  void MoveReleasedTruck(float dt, float run);
  void StepLaneChange(float dt);
  void RunTimers();
  void StopBlinker();
  bool LookAhead(float length, GameObject*& hit) const;
  // True when the look-ahead ray would hit something (the same ray as LookAhead, without finding what).
  bool AnythingAhead(float length);
  void PlayState(const char* state);
  void CallCylinderPool(const char* operation);
  void ShowLetter(bool shown);

  Routine OtherLineRoutine();
  Routine BlinkerRoutine(Ref<GameObject> light);
  Routine GasTruckCycle();
  Routine HeliCycle();
  Routine DropLetterRoutine();
  Routine FlightRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, void (MoveObject::*action)(),
                        float speed, HopCurve curve, float maxMagnitude);

  RoutineHandle flight_;
  RayHint ahead_hint_;  // what the look-ahead met last: most frames the same vehicle is still ahead
  bool started_this_activation_ = false;  // the start step ran since the last enable
  // Timers armed each frame by Iscollidefalse / DestroyTruck, kept as the span of their expiry times
  // (seconds of game time) instead of one routine per frame: they expire about once a frame in order.
  bool push_timers_ = false;
  double push_first_ = 0.0, push_last_ = 0.0;
  bool truck_timer_ = false;
  double truck_due_ = 0.0;
  glm::vec3 body_rest_{0.0f};  // Body's local position on the template, restored when parked
  // The kind flags of the template, which a truck ride rewrites (car, Truck) and the pool puts back.
  bool template_car_ = true;
  bool template_truck_ = false;
};

}  // namespace rk
