#pragma once
// The player's rickshaw in the endless lane run and the race (scene 3). It stays near x = 2 while the
// road, traffic and pickups stream past towards +x at multiples of the run speed
// (ScrollTexture::scrollSpeed); it only moves sideways (z) between the five lane markers of the traffic
// spawner. World axes of scene 3: z lateral (lane 2 at z = 0, z < 0 left), forward is -x, y up. The
// vehicle's root keeps the identity rotation, so its own axes are the world axes.
//
// Per frame (Update): race progress, lane guard, forward ray (AnimateTraffic), steering with the lane snap
// and the bounce-back (Stearing), nearest lane (FindTarget), truck-ride settling (Climb), countdown
// drive-in, drive-off after the run, oncoming-lane bonus.
//
// Crash and continue: the forward ray pays 15 coins per traffic hit and bounces the vehicle back into a
// lane; construction areas, trains and gas cylinders crash it (a hop along lerpCurve), after which it
// blinks back into the run or, with no coins left, opens the run manager's revive panel.
//
// Power-ups and transformations (boost, magnet, fuel, jet ride, truck ride, jump, tank, UFO) are timed
// phases run from the forward ray and from the body's animation events.
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/anim/hop_curve.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class Animator;
class AudioSource;
class BoxCollider;
class Collider;
class ParticleEffect;
class CarSpawner;
class ObjectPool;
class ScrollTexture;
class MoveObject;
struct Collision;

class CarControls : public Component {
 public:
  // The scene-wide instance, set at creation and cleared when destroyed.
  static inline CarControls* instance = nullptr;

  // ----- Lanes and steering -----
  // The lane markers, copied at creation from the traffic spawner's candidates (five: index 2 the centre
  // lane at z = 0, 1 and 3 its neighbours, 0 and 4 the outer lanes).
  std::vector<Ref<GameObject>> candidates;
  Ref<GameObject> closest;  // the lane marker nearest in z, found each frame
  // |z of closest - z of the vehicle|, units; +infinity while no marker has been compared.
  float minDistance = std::numeric_limits<float>::infinity();
  float movespeed = 1.0f;        // steering moves z by 5 x movespeed units per second
  float LeftmoveRange = 5.36f;   // steering keeps z above -LeftmoveRange, units
  float RightmoveRange = 5.36f;  // steering keeps z below RightmoveRange, units
  bool isControl = false;        // steering input is accepted
  bool Autoadjusttoline = true;  // the lane snap may run
  bool IsVibrate = false;        // post-collision shake: blocks the snap and the nearest-lane search
  bool Iscollision = false;      // bounce-back after a paid collision is running
  bool Ismove = false;           // bounce-back state: still heading for the centre lane
  bool Ismovecent = false;       // bounce-back state: the hit was in the centre lane
  bool israycast = true;         // the forward ray runs

  // ----- Speed -----
  int highSpeed = 2;         // the run speed climbs towards this (units of scrollSpeed)
  int boostSpeed = 3;        // run speed added by a boost
  float boostLength = 5.0f;  // seconds a boost lasts (the race sets 5 per boost)
  bool isboost = false;      // a boost is running

  // ----- Body roll (local Euler angles of carMesh, degrees; durations in seconds) -----
  glm::vec3 leftRotation{-10.0f, 0.0f, 0.0f};
  glm::vec3 rightRotation{10.0f, 0.0f, 0.0f};
  float animationSpeed = 0.5f;
  glm::vec3 UleftRotation{-20.0f, 0.0f, 0.0f};
  glm::vec3 UrightRotation{20.0f, 0.0f, 0.0f};
  float UanimationSpeed = 0.5f;
  glm::vec3 JetleftRotation{-25.0f, 0.0f, 0.0f};
  glm::vec3 JetrightRotation{25.0f, 0.0f, 0.0f};
  float JetanimationSpeed = 0.5f;
  glm::vec3 defaultRotation{0.0f, 0.0f, 0.0f};
  float defaultAnimationSpeed = 0.5f;

  // ----- References -----
  Ref<GameObject> carMesh;  // the child named "car mesh" (found at start): rolls, blinks, hops
  Ref<Animator> Vibrater;   // body states: "default", "vibration", "Jump", "Tank", "UFO", "UFOLOOP", "Jet"
  Ref<AudioSource> carAudioNormal;  // the vehicle's first audio source (engine)
  Ref<AudioSource> carAudioBoost;   // its second audio source (boost sound)
  Ref<AudioSource> magnetsgield;    // the same second source (magnet hum)
  Ref<CarSpawner> carSpawner;
  Ref<ObjectPool> objectPool;
  Ref<ScrollTexture> scrollTextureScript;
  Ref<GameObject> FinshPoint;  // race: the finish, found by the tag "RoadAnimater"
  float totaldistance = 0.0f;  // race: units from the finish before the race starts
  float currentdist = 0.0f;    // race: units from the finish during the race
  float lastDistance = 0.0f;   // the run distance (km) at the previous frame

  // ----- Forward ray, collisions, crash -----
  float Raylength = 1.2f;               // units; 5 while riding a truck
  int LayerToAnimate = -1;              // layer mask of the forward ray (bit N = layer N)
  bool Stopcollisiondetection = false;  // a jump, tank or UFO take-off is in the air
  bool isrevive = false;                // the next crash ends in the revive panel instead of a blink
  bool vibrateOnHit = true;             // vibrate the device at a paid collision
  Ref<ParticleEffect> CollisionParticles;
  Ref<ParticleEffect> Blast;
  Ref<ParticleEffect> spawnparticle;
  Ref<ParticleEffect> MagnetParticles;
  Ref<ParticleEffect> fuelParticles;
  Ref<GameObject> target;                 // where the crash hop carries carMesh
  HopCurve lerpCurve = HopCurve::Arch();  // lift profile of the hop over its normalised time
  Ref<GameObject> Rikshawbody;
  Ref<GameObject> Tank;
  Ref<GameObject> UFO;
  Ref<GameObject> Jet;
  bool crash = false;
  Ref<GameObject> motorRider;
  const ObjectTemplate* motorRiderRagdoll = nullptr;
  RoutineHandle boostRoutine;   // the running boost, if any (cleared when it ends or is stopped)
  RoutineHandle magnetRoutine;  // the running magnet, if any

  // ----- Power-ups and transformations -----
  Ref<ParticleEffect> boosteffect;  // boost pickup flash
  Ref<ParticleEffect> ufoparticle;  // UFO landing effect
  bool magnet = false;              // a magnet is running (pickups read it)
  Ref<GameObject> magnetObject;     // the magnet's field; coins are pulled to its position
  float coinMagnetTime = 10.0f;     // seconds a magnet lasts
  Ref<GameObject> shadow;
  bool jetbool = false;  // the jet ride is airborne
  bool Ufo = false;      // the UFO phase runs
  bool IsClimb = false;  // truck ride: settling onto the truck
  bool Climbed = false;  // truck ride: riding it
  Ref<GameObject> TruckToClimb;
  int Truckdefaultcons = 0;  // the ridden truck's motion constraints before the ride
  Ref<GameObject> Rikshawposition;
  Ref<GameObject> Truckposition;
  Ref<GameObject> TruckParent;
  Ref<GameObject> TruckTojump;  // the ramp, tank or UFO carrier that started the phase
  const AudioClip* tank = nullptr;
  const AudioClip* truck = nullptr;
  const AudioClip* rikshaw = nullptr;
  const AudioClip* ufoclip = nullptr;
  const AudioClip* jetclip = nullptr;
  std::vector<Ref<GameObject>> ActiveCars;  // the traffic found at the last sweep

  // Rest place of carMesh on the vehicle (local position).
  static constexpr glm::vec3 kMeshRest{1.0f, 0.652f, 0.0f};

  // ----- Lifecycle -----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& col) override;

  // ----- Lanes and steering -----
  // The nearest lane marker (first on a tie), or null when there are none.
  GameObject* FindTarget();
  // One frame of steering input, the lane snap and the bounce-back step.
  void Stearing();
  void DoSway(bool isLeft);
  void DoStable();
  // slow: a run speed above 7 drops to 6; otherwise the run speed becomes highSpeed.
  void slowdown(bool slow);
  // End of the "vibration" body animation: clears IsVibrate, plays "default".
  void vibrateoff();

  // ----- Forward ray, crash and continue -----
  void AnimateTraffic();
  // Crash: colliders off, blast, hop to target, then revive() or AfterColision().
  void Move();
  void AfterColision();
  void revive();
  // The blink (2.825 s) that brings the rickshaw back into the run.
  void ContinueAfterAd();
  // Ends a running boost and magnet at once.
  void stopeffectoncrash();
  // Curved move of `Trans` to `moveto` (rising by curve x maxMagnitude), then `action` on this vehicle.
  // RotateTo and scaleTo are accepted and not used.
  RoutineHandle MoveToPos(GameObject* Trans, GameObject* moveto, glm::vec3 RotateTo, glm::vec3 scaleTo,
                          void (CarControls::*action)(), float speed, HopCurve curve, float maxMagnitude);
  // MoveToPos by name: the curve is lerpCurve and the action the one a crash takes (revive while isrevive
  // is set, else AfterColision); a curve or an action cannot be written as a value.
  void MoveToPosNamed(GameObject* Trans, GameObject* moveto, float speed, float maxMagnitude);
  // Alternative end of run: pays the distance and extraCoins into the stored "coins" (garage balance).
  void Crash();

  // ----- Power-ups and transformations -----
  void BoostEffectPlay();
  void FuelRefill();
  void useMagnet();
  void FunStart();
  void TakeOffComplete();
  void FinishFun();
  void Climb();
  void Finishjump();
  void ActivateTank();
  void FinishJumptotank();
  void TanktoRikshaw();
  void ActivateUfo();
  void UFOLOOP();
  void FinishjumpTOufo();
  void UFotoRikshaw();
  void ActiveTrafficvehicles();

  // ----- Phases -----
  // One transformation runs at a time. A carrier met while one runs is knocked away; a jet ride earned
  // meanwhile waits for the running phase to end. A phase ends with its own last step (the jump's landing,
  // the truck's return to the road, the blink that restores the rickshaw after the tank, UFO and jet); a
  // crash's blink ends a tank or jet phase as well, and whatever that phase had pending is cancelled.
  enum class Phase { None, Truck, Jump, Tank, Ufo, Jet };
  Phase phase() const { return phase_; }
  // The registered name of the running phase: "", "truck", "jump", "tank", "ufo" or "jet".
  const char* phaseName() const;
  bool jetWaiting() const { return jet_waiting_; }
  // The crash hop is under way.
  bool hopping() const;
  // The blink has put the rickshaw body back (called at the end of every blink that restores it).
  void RickshawRestored();

  // Lane-snap and bounce-back step bounds (see car_controls.cpp): the step never carries the vehicle past
  // the lane marker it is heading for, whatever the frame time.
  static float BoundedStep(float step, float distance_to_lane);

 private:
  void RacePreview();
  void LaneGuard();
  void PaidCollision(MoveObject* hit);
  // Take-offs started by the forward ray on a phase carrier.
  void StartTruckRide(MoveObject* truck);
  void StartJump(MoveObject* ramp);
  void StartTank(MoveObject* carrier);
  void StartUfo(MoveObject* carrier);
  // A contact with the race opponent (the object tagged "AI").
  void MeetOpponent(GameObject& opponent);
  void BounceBack();
  // One frame of a glide to lane marker `k` with sign `s`; true on arrival (this frame's d < 0.001),
  // with `d` the distance measured before the move.
  bool Glide(int k, float s, float& d);
  // Distance along `s` to the nearest marker strictly ahead of z in that direction, or +infinity.
  float DistanceToLaneAhead(float z, float s) const;
  void SetCollidersEnabled(bool enabled);
  void EngineClip(const AudioClip* clip);
  void SetBoxCentres(const glm::vec3& centre);
  void SweepTraffic();
  void LandingShake();  // the camera tween "cam"
  bool InRace() const;

  Routine HopRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, void (CarControls::*action)(),
                     float speed, HopCurve curve, float maxMagnitude);
  Routine BlinkRoutine();
  Routine CrashRoutine();
  Routine BoostRoutine();
  Routine MagnetRoutine();
  Routine TruckDriveRoutine();

  void BeginPhase(Phase p);
  // Ends the running phase: cancels its pending ends, puts back the scene values the jet ride raised, and
  // starts a jet ride that was waiting.
  void EndPhase();
  void RestoreJetValues();
  // Gives a ridden truck back to the road: released (a runaway truck) or, when the ride is cut short,
  // as the ordinary copy it was, still mounted flags undone.
  void UnmountTruck(GameObject& truck, bool release);
  bool RidingTruck(const GameObject& truck) const;

  Phase phase_ = Phase::None;
  bool jet_waiting_ = false;
  // Scene values that the jet ride raises, as they were at its start.
  bool jet_values_saved_ = false;
  std::vector<glm::vec3> box_centres_;
  glm::vec3 container_position_{0.0f};
  RoutineHandle hop_;  // the crash hop, while it runs

  bool in_garage_ = false;
  bool boost_applied_ = false;  // the running boost has added boostSpeed to the run speed
  // The vehicle the forward ray has charged and still meets. A meeting lasts while the ray meets the same
  // object frame after frame; the vehicle pays at its start only (the bounce's first step leaves the
  // rickshaw inside a vehicle's width, and oncoming traffic keeps coming). Cleared by the first frame the
  // ray meets something else, nothing, or does not run.
  Ref<GameObject> paid_vehicle_;
  std::vector<Collider*> collider_scratch_;
  static constexpr size_t kSweepReserve = 256;  // traffic copies a sweep has room for before growing
  std::vector<GameObject*> traffic_scratch_;    // the traffic of a sweep (kept so sweeps do not allocate)
};

}  // namespace rk
