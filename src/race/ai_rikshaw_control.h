#pragma once
// AIRikshawControl: the race opponent of scene 3. It does not drive: it keeps a position along the road
// (world x) relative to the player's rickshaw, which stays near x = 2 while the world streams towards +x.
// It surges ahead at the start and on the race's events (`Ismove`), holds at the back position
// `maximumBackrange` (`_Stop`), drops back past x = 160 while the player boosts (`ismovecak`), dodges
// traffic seen by its look-ahead ray by changing lanes (skipping every fifth dodge), crashes into traffic it
// touches and respawns in the centre lane with a blink, writes minus its distance to the finish into the
// run manager's progress bar `p2`, and marks the race lost for the player (`_2ndpos`) when it reaches the
// finish (the object tagged "RoadAnimater") first.
//
// Directions: the AI is unturned, so its own -x points ahead (away from the player) and its own +z is its
// right. Units are world units; times are seconds of game time.
//
// Lane keeping: a dodge never leaves the five lanes (a dodge that would leave an outer lane turns inward),
// its target is the lane marker nearest to z +- 2.68, and no dodge starts while one waits or runs.
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "platform/anim/hop_curve.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class AudioSource;
class BoxCollider;
class Collider;
class ParticleEffect;

class AIRikshawControl : public Component {
 public:
  static inline AIRikshawControl* Instance = nullptr;  // set at creation, cleared when destroyed

  // ----- Position keeping -----
  bool Ismove = false;                // surge: drive ahead of the player
  bool ismovecak = false;             // drop back: return towards the back position
  bool _Stop = false;                 // holding at the back position
  bool STARTRACE = false;             // the race is running
  float maximumforwordrange = 30.0f;  // units ahead of x = 0 (towards -x) a surge may take it
  float maximumBackrange = 6.0f;      // world x of the back position
  float ForwordSpeedMultiplier = 1.0f;
  float BackSpeedMultiplier = 1.0f;

  // ----- Look-ahead and lane changes -----
  Ref<GameObject> carMesh;               // the visible rickshaw: flies off, blinks, leans
  bool israycast = true;                 // look-ahead active
  int Raylength = 25;                    // look-ahead length, units
  int LayerToAnimate = -1;               // layers of the look-ahead ray (bit N = layer N)
  int LayerChecktochangeline = -1;       // layers of the side-clearance rays
  float movespeed = 0.0f;                // lane-change direction: +2, -2 or 0
  float nextPos = 0.0f;                  // target z of the lane change
  RoutineHandle switchLineSequence;      // the running lane-change sequence
  float vehicleLength = 6.0f;            // spacing of the side-clearance rays (+L, +L/2, 0, -L/2, -L)
  bool changeline = true;                // a dodge may start
  int decision = 1;                      // dodge counter: the fifth look-ahead dodge is skipped
  int leftRight = 0;                     // side of the current lane change: 0 towards -z, 1 towards +z
  bool toway = false;                    // two-way road rule: inner lanes next to the centre are not crossed
  Ref<BoxCollider> linechangercollider;  // off while it dodges the player, on when the change ends
  // Lane marker z values, in order; a dodge aims at the nearest one. Filled from the traffic spawner's
  // `candidates` at Start when left empty.
  std::vector<float> lanes;

  // ----- Lean (local Euler angles of carMesh, degrees; tween times in seconds) -----
  glm::vec3 defaultRotation{0.0f, 0.0f, 0.0f};
  float defaultAnimationSpeed = 0.25f;
  glm::vec3 leftRotation{-10.0f, 0.0f, 0.0f};
  glm::vec3 rightRotation{10.0f, 0.0f, 0.0f};
  float animationSpeed = 0.5f;

  // ----- Crash and respawn -----
  Ref<AudioSource> carAudioNormal;  // engine sound
  Ref<GameObject> target;           // where the mesh flies on a crash
  HopCurve lerpCurve = HopCurve::Arch();
  Ref<ParticleEffect> Blast;
  Ref<ParticleEffect> spawnparticle;

  // ----- Finish -----
  Ref<GameObject> FinshPoint;  // the first object tagged "RoadAnimater"
  float totaldistance = 0.0f;  // distance to the finish before the race starts
  float currentdist = 0.0f;    // distance to the finish during the race

  // ----- Rules (the game's fixed values) -----
  static constexpr float kLaneWidth = 2.68f;
  static constexpr float kLaneChangeRate = 2.0f;  // x movespeed: 4 units per second across
  static constexpr float kDodgeLimit = 5.5f;      // a dodge starts only with |z| below this
  static constexpr float kDodgeClamp = 5.4999f;   // where line() puts an AI found beyond it
  static constexpr float kRayLift = 0.5f;
  static constexpr float kSideRay = 3.0f;
  static constexpr float kSurgeSpeed = 10.0f;      // x ForwordSpeedMultiplier units per second
  static constexpr float kHoldBackSpeed = 5.0f;    // x BackSpeedMultiplier, the player not boosting
  static constexpr float kHoldBoostSpeed = 30.0f;  // x BackSpeedMultiplier, the player boosting
  static constexpr float kDropBoostSpeed = 50.0f;  // drop back while the player boosts
  static constexpr float kBoostPushSpeed = 40.0f;  // pushed back by the player's boost
  static constexpr float kBoostPushX = 160.0f;     // world x the boost pushes it past
  static constexpr float kSurgeRay = 50.0f;        // look-ahead length while surging
  static constexpr float kHoldRay = 25.0f;         // look-ahead length while holding
  static constexpr float kFlightSpeed = 15.0f;     // crash flight
  static constexpr float kFlightHeight = 10.0f;
  static inline const glm::vec3 kMeshRest{1.0f, 0.652f, 0.0f};  // the mesh's local position after a crash
  static constexpr int kBlinks = 35;
  static constexpr float kBlinkSeconds = 0.075f;

  // ----- Lifecycle -----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

  // ----- Operations -----
  // Start a dodge (see the file comment); FullAccuracy true is the player's contact, false the look-ahead.
  void line(bool FullAccuracy);
  // The dodge after its wait: side drawn, side clearance checked, lane change started.
  void OtherLine();
  void SwitchLine(bool right);
  // Side clearance along own +z (1) or own -z (0); a hit flips `leftRight` and answers true.
  bool canSwitchLine(int leftRightSide);
  void DoSway(bool isLeft);
  void DoStable();
  // Arms the timer that clears `Ismove` `time` seconds from now; called every frame while a surge is
  // beyond its range, each call adds a later expiry (kept as one span, no routine per call).
  void moveBackword(float time);
  // Crash: colliders off, blast, engine off, crash sound, no look-ahead, the mesh's arc flight.
  void Move();
  // End of the crash flight: the mesh back at rest, then the respawn.
  void AfterColision();
  // Respawn in the centre lane, then the blink.
  void ContinueAfterAd();
  // The arc flight of `Trans` to `moveto`, then AfterColision.
  RoutineHandle MoveToPos(Ref<GameObject> Trans, Ref<GameObject> moveto, float speed, HopCurve curve,
                          float maxMagnitude);
  // MoveToPos by name, along lerpCurve (a curve cannot be written as a value).
  void MoveToPosNamed(Ref<GameObject> Trans, Ref<GameObject> moveto, float speed, float maxMagnitude) {
    MoveToPos(std::move(Trans), std::move(moveto), speed, lerpCurve, maxMagnitude);
  }

  // True while the dodge's wait or its lane change runs.
  bool dodging() const { return dodge_pending_ || movespeed != 0.0f; }
  // True from a crash to the end of its respawn blink.
  bool crashed() const { return crashed_; }
  // Rays cast since its last Update began (the look-ahead, and the side clearance of a dodge).
  int raysThisFrame() const { return rays_; }
  // The lane marker z nearest to `z`.
  float NearestLane(float z) const;
  // Whether touching `other` crashes the AI: traffic tagged "Traffic", the pickup carriers and
  // construction areas excepted, as for the player.
  static bool CrashesInto(const GameObject& other);

 private:
  void KeepPosition(float dt);
  void LookAhead();
  void StepLaneChange(float dt);
  void RunBackTimer();
  void StopLaneChange();
  void SetCollidersEnabled(bool enabled);
  void EndLaneChange();
  Routine OtherLineRoutine();
  Routine LaneChangeRoutine();
  Routine FlightRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, float speed, HopCurve curve,
                        float maxMagnitude);
  Routine RespawnRoutine();

  bool dodge_pending_ = false;
  RoutineHandle dodge_wait_;  // the dodge's wait (OtherLine)
  bool crashed_ = false;      // from the crash to the end of the respawn blink
  // Pending expiries of moveBackword, seconds of game time: spans [first, last] in time order.
  struct BackSpan {
    double first = 0.0, last = 0.0;
  };
  static constexpr int kBackSpans = 2;
  BackSpan back_[kBackSpans];
  int back_spans_ = 0;
  bool finish_logged_ = false;
  int rays_ = 0;
  std::vector<Collider*> collider_scratch_;
};

}  // namespace rk
