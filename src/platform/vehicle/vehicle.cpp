/*
 * Turns throttle, brake and steer into wheel forces on a Bullet raycast vehicle, and blends step
 * poses for drawing. FixedUpdate stores the starting pose, makes sure the rig matches the current
 * world and chassis body, then steps the wheels and last the fuel, which needs the drive share the
 * wheels have just set. The rig belongs to this component, but its vehicle is also listed as an
 * action in the Bullet world, so the two have to be parted before the rig is freed. LateUpdate
 * sets the engine pitch and places the visual.
 */
#include "platform/vehicle/vehicle.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_rig.h"

namespace rk {
namespace {

// Beyond this jump between two step poses (m) the car was placed, not driven: drawing snaps to it.
constexpr float kTeleportDistance = 5.0f;
// Below this speed (m/s) a negative throttle reverses instead of braking.
constexpr float kReverseBelowSpeed = 0.5f;

// A missing body counts as frozen, so the kinematic flag is read only when there is a body.
bool Frozen(const Rigidbody* rb) { return !rb || rb->isKinematic; }

}  // namespace

Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

void Vehicle::Awake() { body_ = GetComponent<Rigidbody>(); }

void Vehicle::OnEnable() { SnapDrawPose(); }

void Vehicle::OnDisable() {
  DetachRig();
  if (AudioSource* s = engineSound.get(); s && s->isPlaying()) s->Stop();
}

void Vehicle::OnDestroy() {
  DetachRig();
  // Another vehicle may have taken the slot since, so only an entry that still points here is
  // cleared.
  if (playerVehicle == this) playerVehicle = nullptr;
}

void Vehicle::StartEngine() {
  // The early return keeps a second call from restarting the sound.
  if (running_) return;
  running_ = true;
  if (AudioSource* s = engineSound.get()) {
    s->loop = true;
    s->Play();
  }
}

void Vehicle::StopEngine() {
  if (!running_) return;
  running_ = false;
  if (AudioSource* s = engineSound.get()) s->Stop();
}

float Vehicle::enginePitch() const {
  // The absolute value makes the pitch rise in reverse too, and a top speed of zero gives the idle
  // pitch. With the defaults, 8 of 16 m/s is a share of 0.5 and a pitch of 0.8 + 1.2 * 0.5 = 1.4.
  const float share = topSpeed > 0.0f ? std::clamp(std::abs(forward_speed_) / topSpeed, 0.0f, 1.0f) : 0.0f;
  return idlePitch + (topPitch - idlePitch) * share;
}

int Vehicle::wheelCount() const { return rig_ ? rig_->vehicle.getNumWheels() : 0; }

int Vehicle::wheelsOnGround() const {
  int n = 0;
  // Without a rig the wheel count is 0, so the loop never touches the null pointer.
  for (int i = 0; i < wheelCount(); ++i)
    n += rig_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

glm::vec3 Vehicle::wheelPosition(int wheel) const {
  // A bad index, or any index while there is no rig, answers with the chassis position.
  if (wheel < 0 || wheel >= wheelCount()) return transform().position();
  return ToGlm(rig_->vehicle.getWheelInfo(wheel).m_worldTransform.getOrigin());
}

bool Vehicle::frozen() const { return Frozen(body_.get()); }

void Vehicle::AttachRig() {
  PhysicsWorld* world = PhysicsWorld::current();
  Rigidbody* rb = body_.get();
  btRigidBody* chassis = world && rb ? PhysicsWorldAccess::bullet_body(*rb) : nullptr;
  // The chassis is compared first: a rig is only built on a real body, so a match also proves that
  // world is not null before it is dereferenced. A new body or a new world falls through and gets
  // a new rig.
  if (rig_ && rig_->chassis == chassis && rig_->world == &world->impl().bullet()) return;
  DetachRig();
  if (!chassis) return;

  btDynamicsWorld& bullet = world->impl().bullet();
  rig_ = std::make_unique<VehicleRig>(bullet, *chassis, transform());
  rig_->raycaster.layer_mask = wheelLayerMask;
  // Wheel layout and tuning are copied here once per rig, so later changes to these fields wait
  // until the rig is rebuilt.
  btRaycastVehicle::btVehicleTuning& t = rig_->tuning;
  t.m_suspensionStiffness = suspensionStiffness;
  t.m_suspensionCompression = suspensionCompression;
  t.m_suspensionDamping = suspensionRelaxation;
  // Bullet wants the travel in centimetres: a rest length of 0.3 m becomes 30.
  t.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
  t.m_frictionSlip = frictionSlip;
  t.m_maxSuspensionForce = 1.0e5f;
  FreezableVehicle& v = rig_->vehicle;
  // Axis indices for right, up and forward: x, y and z.
  v.setCoordinateSystem(0, 1, 2);
  // Bullet takes the rolling direction as up cross axle, here (0, 1, 0) x (-1, 0, 0) = (0, 0, 1),
  // the car's forward. An axle along +x would turn drive and speed round.
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  auto add = [&](float x, float z, bool front) {
    btWheelInfo& w = v.addWheel(btVector3(x, connectionHeight, z), down, axle, suspensionRestLength,
                                wheelRadius, t, front);
    w.m_rollInfluence = rollInfluence;
  };
  // The front flag passed here later decides which wheels steer and which ones drive.
  if (threeWheeler) {
    add(0.0f, frontAxle, true);
  } else {
    add(-halfTrack, frontAxle, true);
    add(halfTrack, frontAxle, true);
  }
  add(-halfTrack, rearAxle, false);
  add(halfTrack, rearAxle, false);
  bullet.addAction(&v);
  was_frozen_ = true;  // the first step starts the wheels from rest
}

void Vehicle::DetachRig() {
  if (!rig_) return;
  // A world that is gone took its action list with it.
  if (PhysicsWorld* world = PhysicsWorld::current(); world && &world->impl().bullet() == rig_->world)
    rig_->world->removeAction(&rig_->vehicle);
  // Freed only after the removal above, as the world's action list holds a bare pointer to the
  // vehicle inside the rig.
  rig_.reset();
}

void Vehicle::FixedUpdate() {
  previous_position_ = transform().position();
  previous_rotation_ = transform().rotation();
  have_pose_ = true;

  AttachRig();
  const float dt = Time::fixedDeltaTime;
  // Cleared first because Drive is skipped without a rig or while frozen; a running engine then
  // burns only its idle rate.
  drive_share_ = 0.0f;
  StepWheels(dt);
  UseFuel(dt);
}

void Vehicle::StepWheels(float dt) {
  if (!rig_) return;
  FreezableVehicle& v = rig_->vehicle;
  const bool now_frozen = frozen();
  // Only the step that goes from frozen to free resets the wheels, so the old state has to be
  // compared before it is overwritten.
  if (was_frozen_ && !now_frozen) v.ResetWheels();
  was_frozen_ = now_frozen;
  v.frozen = now_frozen;
  rig_->raycaster.layer_mask = wheelLayerMask;
  if (now_frozen) {
    forward_speed_ = 0.0f;
    return;
  }
  Drive(dt);
}

void Vehicle::Drive(float dt) {
  FreezableVehicle& v = rig_->vehicle;
  // The third column of the basis is the chassis's z axis in world space.
  const btVector3 forward = rig_->chassis->getWorldTransform().getBasis().getColumn(2);
  forward_speed_ = rig_->chassis->getLinearVelocity().dot(forward);

  const float in_throttle = controllable ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f;
  const float in_brake = controllable ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
  const float in_steer = controllable ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
  const bool can_drive = running_ && (!useFuel || fuel > 0.0f);

  float drive = 0.0f;        // N along forward, shared by the rear wheels
  float brake_force = 0.0f;  // N, shared by all wheels
  // Above top speed a positive throttle gives neither drive nor rolling brake. A throttle of -0.5
  // brakes with 2000 N at 3 m/s, but at 0.2 m/s it drives with -450 N.
  if (in_throttle > 0.0f) {
    if (can_drive && forward_speed_ < topSpeed) drive = in_throttle * maxEngineForce;
  } else if (in_throttle < 0.0f) {
    if (forward_speed_ > kReverseBelowSpeed)
      brake_force = -in_throttle * maxBrakeForce;
    else if (can_drive && forward_speed_ > -topReverseSpeed)
      drive = in_throttle * reverseForce;
  } else {
    brake_force = rollingBrakeForce;
  }
  // The larger of the two brake forces wins; they do not add up.
  brake_force = std::max(brake_force, in_brake * maxBrakeForce);
  // Measured against the forward maximum, so full reverse at 900 of 1800 N counts as 0.5 when fuel
  // is used.
  drive_share_ = maxEngineForce > 0.0f ? std::min(std::abs(drive) / maxEngineForce, 1.0f) : 0.0f;

  // Bullet's brake is the largest rolling-friction impulse per wheel and step (N·s).
  const int wheels = v.getNumWheels();
  // Force times time, split over the wheels: 4000 N for 0.02 s on three wheels is about 26.7 N·s
  // each. The lower bound of 1 avoids a division by zero.
  const float brake_impulse = brake_force * dt / static_cast<float>(std::max(wheels, 1));
  // Both layouts have exactly two rear wheels, so the divisor is fixed.
  const float rear_force = drive / 2.0f;
  const float share = topSpeed > 0.0f ? std::clamp(std::abs(forward_speed_) / topSpeed, 0.0f, 1.0f) : 0.0f;
  // The steering limit narrows linearly with speed: at 8 of 16 m/s it is 32 - 20 * 0.5 = 22
  // degrees.
  const float max_angle = maxSteerAngle + (steerAngleAtTopSpeed - maxSteerAngle) * share;
  const float target = in_steer * max_angle;
  const float step = steerSpeed * dt;
  // Moves by at most one step and lands on the target without overshoot. At 120 degrees per second
  // a 0.02 s step allows 2.4 degrees.
  steer_angle_ += std::clamp(target - steer_angle_, -step, step);
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& w = v.getWheelInfo(i);
    // Zeros are written as well, since a wheel keeps its last force and brake until they are
    // replaced.
    w.m_brake = brake_impulse;
    w.m_engineForce = w.m_bIsFrontWheel ? 0.0f : rear_force;
    w.m_steering = w.m_bIsFrontWheel ? glm::radians(steer_angle_) : 0.0f;
  }
}

void Vehicle::UseFuel(float dt) {
  if (!useFuel) return;
  if (running_) {
    // At full engine force a 0.02 s step burns (0.05 + 0.45) * 0.02 = 0.01 litres.
    fuel -= (idleFuelPerSecond + fullThrottleFuelPerSecond * drive_share_) * dt;
  }
  // Clamping and the hook also run with the engine stopped, so an overfilled tank is cut to
  // capacity before the hook sees it.
  fuel = std::clamp(fuel, 0.0f, fuelCapacity);
  if (onFuelStep) onFuelStep(*this);
}

void Vehicle::UpdateSound() {
  AudioSource* s = engineSound.get();
  if (!s) return;
  s->pitch = enginePitch();
}

void Vehicle::SnapDrawPose() {
  // With both ends of the blend equal, drawing shows this pose at any step fraction.
  previous_position_ = transform().position();
  previous_rotation_ = transform().rotation();
  have_pose_ = true;
}

glm::vec3 Vehicle::drawPosition() const {
  const glm::vec3 now = transform().position();
  // In a 0.02 s step, 5 m would mean 250 m/s, far beyond driving.
  if (!have_pose_ || glm::distance(previous_position_, now) > kTeleportDistance) return now;
  return glm::mix(previous_position_, now, Time::fixedStepFraction);
}

glm::quat Vehicle::drawRotation() const {
  const glm::quat now = transform().rotation();
  // Tests the position, not the angle, so that rotation and position snap in the same frame.
  if (!have_pose_ || glm::distance(previous_position_, transform().position()) > kTeleportDistance)
    return now;
  return glm::slerp(previous_rotation_, now, Time::fixedStepFraction);
}

void Vehicle::LateUpdate() {
  UpdateSound();
  if (GameObject* v = visual.get()) {
    v->transform().setPosition(drawPosition());
    v->transform().setRotation(drawRotation());
  }
}

RK_REGISTER(Vehicle) {
  // Fields bind straight to the members, so ranges are enforced where values are used: inputs in
  // Drive, fuel in UseFuel.
  r.field("playerVehicle", &Vehicle::playerVehicle);
  r.field("throttle", &Vehicle::throttle);
  r.field("brake", &Vehicle::brake);
  r.field("steer", &Vehicle::steer);
  r.field("controllable", &Vehicle::controllable);
  r.field("maxEngineForce", &Vehicle::maxEngineForce);
  r.field("reverseForce", &Vehicle::reverseForce);
  r.field("maxBrakeForce", &Vehicle::maxBrakeForce);
  r.field("rollingBrakeForce", &Vehicle::rollingBrakeForce);
  r.field("topSpeed", &Vehicle::topSpeed);
  r.field("topReverseSpeed", &Vehicle::topReverseSpeed);
  r.field("maxSteerAngle", &Vehicle::maxSteerAngle);
  r.field("steerAngleAtTopSpeed", &Vehicle::steerAngleAtTopSpeed);
  r.field("steerSpeed", &Vehicle::steerSpeed);
  r.field("threeWheeler", &Vehicle::threeWheeler);
  r.field("wheelRadius", &Vehicle::wheelRadius);
  r.field("wheelWidth", &Vehicle::wheelWidth);
  r.field("frontAxle", &Vehicle::frontAxle);
  r.field("rearAxle", &Vehicle::rearAxle);
  r.field("halfTrack", &Vehicle::halfTrack);
  r.field("connectionHeight", &Vehicle::connectionHeight);
  r.field("suspensionRestLength", &Vehicle::suspensionRestLength);
  r.field("suspensionStiffness", &Vehicle::suspensionStiffness);
  r.field("suspensionCompression", &Vehicle::suspensionCompression);
  r.field("suspensionRelaxation", &Vehicle::suspensionRelaxation);
  r.field("frictionSlip", &Vehicle::frictionSlip);
  r.field("rollInfluence", &Vehicle::rollInfluence);
  r.field("wheelLayerMask", &Vehicle::wheelLayerMask);
  r.field("useFuel", &Vehicle::useFuel);
  r.field("fuel", &Vehicle::fuel);
  r.field("fuelCapacity", &Vehicle::fuelCapacity);
  r.field("idleFuelPerSecond", &Vehicle::idleFuelPerSecond);
  r.field("fullThrottleFuelPerSecond", &Vehicle::fullThrottleFuelPerSecond);
  r.field("engineSound", &Vehicle::engineSound);
  r.field("idlePitch", &Vehicle::idlePitch);
  r.field("topPitch", &Vehicle::topPitch);
  r.field("visual", &Vehicle::visual);
  r.property("running", [](const Vehicle& v) { return v.running(); });
  r.property("forwardSpeed", [](const Vehicle& v) { return v.forwardSpeed(); });
  r.property("speedKmh", [](const Vehicle& v) { return v.speedKmh(); });
  r.property("steerAngle", [](const Vehicle& v) { return v.steerAngle(); });
  r.property("wheelsOnGround", [](const Vehicle& v) { return v.wheelsOnGround(); });
  r.property("enginePitch", [](const Vehicle& v) { return v.enginePitch(); });
  r.op("StartEngine", &Vehicle::StartEngine);
  r.op("StopEngine", &Vehicle::StopEngine);
  r.op("SetEngine", &Vehicle::SetEngine);
}

}  // namespace rk
