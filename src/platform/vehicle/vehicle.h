#pragma once
// A drivable car on the physics engine's raycast vehicle: the object's Rigidbody (with a box collider) is
// the chassis, and each wheel is a suspension ray cast down from the chassis. The car's own frame: +z
// forward, +y up, +x the side that a positive steer turns towards.
//
// Per physics step (FixedUpdate, before the world steps): the inputs become engine force, brake and steering
// angle; fuel is used and the fuel hook runs. While the chassis is kinematic (frozen) the vehicle applies no
// force; when it is released its wheels start from rest (no stored suspension force, spin or skid).
//
// Wheel rays skip trigger volumes, objects outside `wheelLayerMask` and the car's own colliders, so the car
// never rides on pick-up zones or signal boxes.
//
// Drawing: the chassis moves in 0.02 s steps; `drawPosition()` / `drawRotation()` interpolate between the
// last two step poses by how far game time has run past the last step, so a 60 Hz frame rate shows no
// stutter. The `visual` object, when set, is placed at that pose each frame (it must not be a child of the
// chassis).
//
// Engine: StartEngine / StopEngine set the state (calling either twice is the same as once). Only a running
// engine with fuel drives the car; the engine sound's pitch follows the speed.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class AudioSource;
class Rigidbody;
struct VehicleRig;

class Vehicle : public Component {
 public:
  Vehicle();
  ~Vehicle() override;

  // The player's vehicle: the last one spawned with the player flag; null once it is destroyed.
  static inline Vehicle* playerVehicle = nullptr;

  // ----- Inputs (written by VehicleControls or by code) -----
  float throttle = 0.0f;     // -1..1: forward drive; negative brakes while rolling forward, then reverses
  float brake = 0.0f;        // 0..1: the brake pedal
  float steer = 0.0f;        // -1..1: positive turns towards +x
  bool controllable = true;  // false: inputs are ignored (the car only rolls and brakes gently)

  // ----- Drive -----
  float maxEngineForce = 1800.0f;      // N at full throttle, shared by the driven (rear) wheels
  float reverseForce = 900.0f;         // N at full reverse
  float maxBrakeForce = 4000.0f;       // N at full brake, shared by all wheels
  float rollingBrakeForce = 250.0f;    // N with no throttle: the car coasts to a stop
  float topSpeed = 16.0f;              // m/s forward (about 58 km/h); no drive above it
  float topReverseSpeed = 4.0f;        // m/s backwards
  float maxSteerAngle = 32.0f;         // degrees at standstill
  float steerAngleAtTopSpeed = 12.0f;  // degrees at top speed (a car stays stable at speed)
  float steerSpeed = 120.0f;           // degrees per second the front wheel turns towards the input

  // ----- Wheels (set before the vehicle is enabled; the chassis box's frame) -----
  bool threeWheeler = true;            // one front wheel on the centre line (a rickshaw), else two
  float wheelRadius = 0.32f;           // m
  float wheelWidth = 0.18f;            // m, for the visuals
  float frontAxle = 1.05f;             // m ahead of the chassis centre
  float rearAxle = -0.85f;             // m (negative: behind)
  float halfTrack = 0.62f;             // m from the centre line to a rear (or front pair) wheel
  float connectionHeight = -0.25f;     // m, where the suspension is fixed to the chassis
  float suspensionRestLength = 0.3f;   // m
  float suspensionStiffness = 30.0f;   // 1/s² (force per kg of chassis per m of compression)
  float suspensionCompression = 2.2f;  // damping while compressing
  float suspensionRelaxation = 3.3f;   // damping while extending
  float frictionSlip = 2.2f;           // tyre grip (Coulomb factor)
  float rollInfluence = 0.05f;  // 0..1: how much side forces roll the chassis (low: a rickshaw tips easily)
  int wheelLayerMask = -1;      // layers the wheel rays meet (bit i: layer i)

  // ----- Engine and fuel -----
  bool useFuel = false;             // the tank drains while the engine runs
  float fuel = 100.0f;              // litres in the tank
  float fuelCapacity = 100.0f;      // litres
  float idleFuelPerSecond = 0.05f;  // litres per second while the engine runs
  float fullThrottleFuelPerSecond =
      0.45f;  // litres per second added at full engine force (braking uses none)
  // Runs every physics step while fuel is used, after the tank was drained and clamped.
  std::function<void(Vehicle&)> onFuelStep;

  // ----- Sound and drawing -----
  Ref<AudioSource> engineSound;  // looping engine clip; plays while the engine runs
  float idlePitch = 0.8f;        // pitch at standstill
  float topPitch = 2.0f;         // pitch at top speed
  Ref<GameObject> visual;        // drawn at the interpolated pose

  void StartEngine();
  void StopEngine();
  void SetEngine(bool on) { on ? StartEngine() : StopEngine(); }
  bool running() const { return running_; }

  // m/s along the car's forward axis (negative backwards), as of the last step.
  float forwardSpeed() const { return forward_speed_; }
  float speedKmh() const { return forward_speed_ * 3.6f; }
  float enginePitch() const;
  float steerAngle() const { return steer_angle_; }  // degrees, the front wheel's current angle
  int wheelCount() const;
  int wheelsOnGround() const;
  // The wheel's centre in world space, as of the last step.
  glm::vec3 wheelPosition(int wheel) const;
  // The chassis is frozen: its body is kinematic, and the vehicle applies nothing.
  bool frozen() const;

  glm::vec3 drawPosition() const;
  glm::quat drawRotation() const;
  // The next drawn pose is the current one (after a teleport, a respawn).
  void SnapDrawPose();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void AttachRig();
  void DetachRig();
  void StepWheels(float dt);
  void Drive(float dt);
  void UseFuel(float dt);
  void UpdateSound();

  Ref<Rigidbody> body_;
  std::unique_ptr<VehicleRig> rig_;
  bool running_ = false;
  bool was_frozen_ = false;
  float forward_speed_ = 0.0f;
  float steer_angle_ = 0.0f;
  float drive_share_ = 0.0f;  // engine force of this step as a share of maxEngineForce
  // The chassis pose at the start of the last physics step; the transform holds the one at its end.
  glm::vec3 previous_position_{0.0f};
  glm::quat previous_rotation_{1, 0, 0, 0};
  bool have_pose_ = false;
};

}  // namespace rk
