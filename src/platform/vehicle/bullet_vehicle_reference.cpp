/*
 * Runs a car's settings through Bullet's own btRaycastVehicle in a private physics world and
 * reports position, forward speed and wheel contact. The constructor copies the settings and
 * builds the static boxes, the chassis and the wheels, so later changes to the Vehicle have no
 * effect here. Each Step turns throttle and steering into a force, brake and angle per wheel, then
 * advances the world once. Bullet holds raw pointers to the objects owned by State, which makes
 * the order of building and teardown matter.
 */
#include "platform/vehicle/bullet_vehicle_reference.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/vehicle.h"

namespace rk {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet takes w last, while glm's own constructor takes it first.
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

constexpr float kWorldHalfExtent = 8192.0f;  // as PhysicsOptions
constexpr unsigned short kMaxObjects = 16384;
constexpr float kReverseBelowSpeed = 0.5f;  // as the vehicle: m/s under which braking reverses

// Wheel rays meet any solid object but the chassis (Bullet's default caster meets rigid bodies only).
class SolidRaycaster : public btVehicleRaycaster {
 public:
  SolidRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      Ray(const btVector3& a, const btVector3& b, const btCollisionObject& c)
          : ClosestRayResultCallback(a, b), chassis(c) {}
      // Replaces the base class's collision filter. Without the chassis test a wheel ray could
      // take the car itself for ground; the second test lets rays pass through trigger boxes.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != &chassis && o->hasContactResponse();
      }
      const btCollisionObject& chassis;
    } ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // A non-null pointer is what tells btRaycastVehicle that the wheel has ground; null leaves it
    // in the air.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace

struct BulletVehicleReference::State {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btAxisSweep3 broadphase{btVector3(-kWorldHalfExtent, -kWorldHalfExtent, -kWorldHalfExtent),
                          btVector3(kWorldHalfExtent, kWorldHalfExtent, kWorldHalfExtent), kMaxObjects};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  btCompoundShape chassis_shape{false};
  std::unique_ptr<btRigidBody> chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  // The vehicle's drive, copied from the car.
  float max_engine = 0, reverse = 0, max_brake = 0, rolling = 0, top = 0, top_reverse = 0;
  float max_steer = 0, steer_at_top = 0, steer_speed = 0, steer_angle = 0;

  // The vehicle, chassis and statics are declared after the world and so are destroyed before it.
  // They are taken out here first, or the world would be left with pointers to freed objects.
  ~State() {
    if (vehicle) world.removeAction(vehicle.get());
    if (chassis) world.removeRigidBody(chassis.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
};

BulletVehicleReference::BulletVehicleReference(const std::vector<ReferenceBox>& statics, const Vehicle& car,
                                               glm::vec3 chassis_size, float mass, float angular_drag,
                                               glm::vec3 position, glm::quat rotation)
    : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet then refreshes the bounds of active objects only, which is what makes the sleeping
  // state of the statics below pay off.
  s.world.setForceUpdateAllAabbs(false);
  for (const ReferenceBox& b : statics) {
    auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // A unit box scaled by the full size: (4, 1, 2) gives half extents (2, 0.5, 1).
    shape->setLocalScaling(Bt(b.size));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(Bt(b.rotation), Bt(b.centre)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Statics never move: asleep, their bounds are not recomputed each step (the world's own statics
    // opt out the same way).
    o->setActivationState(ISLAND_SLEEPING);
    s.world.addCollisionObject(o.get());
    // The collision object keeps a raw pointer to its shape. Moving the unique_ptr into the vector
    // leaves the shape at the same address.
    s.shapes.push_back(std::move(shape));
    s.statics.push_back(std::move(o));
  }
  auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  box->setLocalScaling(Bt(chassis_size));
  s.chassis_shape.addChildShape(btTransform::getIdentity(), box.get());
  s.shapes.push_back(std::move(box));
  btVector3 inertia(mass, mass, mass);
  s.chassis_shape.calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &s.chassis_shape, inertia);
  s.chassis = std::make_unique<btRigidBody>(info);
  s.chassis->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
  // A chassis at rest would otherwise fall asleep and no longer respond to the engine force.
  s.chassis->setActivationState(DISABLE_DEACTIVATION);
  // Bullet scales angular velocity by (1 - damping)^dt, so this value yields a decay of
  // exp(-angular_drag * dt). A drag of 1 becomes a damping of about 0.632; a negative drag counts
  // as 0.
  s.chassis->setDamping(0.0f, 1.0f - std::exp(-std::max(angular_drag, 0.0f)));
  s.world.addRigidBody(s.chassis.get());

  btRaycastVehicle::btVehicleTuning& t = s.tuning;
  t.m_suspensionStiffness = car.suspensionStiffness;
  t.m_suspensionCompression = car.suspensionCompression;
  t.m_suspensionDamping = car.suspensionRelaxation;
  // Bullet wants centimetres here: a rest length of 0.3 m allows 30 cm of travel.
  t.m_maxSuspensionTravelCm = car.suspensionRestLength * 100.0f;
  t.m_frictionSlip = car.frictionSlip;
  t.m_maxSuspensionForce = 1.0e5f;
  s.raycaster = std::make_unique<SolidRaycaster>(s.world, *s.chassis);
  s.vehicle = std::make_unique<btRaycastVehicle>(t, s.chassis.get(), s.raycaster.get());
  // Right is x, up is y and forward is z; forwardSpeed reads the matching basis column.
  s.vehicle->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const auto add = [&](float x, float z, bool front) {
    btWheelInfo& w = s.vehicle->addWheel(btVector3(x, car.connectionHeight, z), down, axle,
                                         car.suspensionRestLength, car.wheelRadius, t, front);
    // Set on the wheel because the tuning struct has no field for it.
    w.m_rollInfluence = car.rollInfluence;
  };
  if (car.threeWheeler) {
    // A single front wheel on the centre line; the rear pair is the same in both layouts.
    add(0.0f, car.frontAxle, true);
  } else {
    add(-car.halfTrack, car.frontAxle, true);
    add(car.halfTrack, car.frontAxle, true);
  }
  add(-car.halfTrack, car.rearAxle, false);
  add(car.halfTrack, car.rearAxle, false);
  // Registered as an action, the vehicle is updated inside stepSimulation and needs no call of its
  // own.
  s.world.addAction(s.vehicle.get());
  s.max_engine = car.maxEngineForce, s.reverse = car.reverseForce, s.max_brake = car.maxBrakeForce;
  s.rolling = car.rollingBrakeForce, s.top = car.topSpeed, s.top_reverse = car.topReverseSpeed;
  s.max_steer = car.maxSteerAngle, s.steer_at_top = car.steerAngleAtTopSpeed, s.steer_speed = car.steerSpeed;
}

BulletVehicleReference::~BulletVehicleReference() = default;

void BulletVehicleReference::Step(float throttle, float steer, float dt) {
  State& s = *s_;
  btRaycastVehicle& v = *s.vehicle;
  const float speed = forwardSpeed();
  // The vehicle's drive: engine force on the rear wheels, brakes shared by all, the steering eased.
  float drive = 0.0f, brake = 0.0f;
  if (throttle > 0.0f) {
    // At or above top speed the engine just cuts out; no brake is applied.
    if (speed < s.top) drive = throttle * s.max_engine;
  } else if (throttle < 0.0f) {
    // Negative throttle brakes while the car rolls forward and drives backwards below the
    // threshold: at 10 m/s it brakes, at 0.3 m/s it reverses, until the top reverse speed is
    // reached.
    if (speed > kReverseBelowSpeed)
      brake = -throttle * s.max_brake;
    else if (speed > -s.top_reverse)
      drive = throttle * s.reverse;
  } else {
    brake = s.rolling;
  }
  const int wheels = v.getNumWheels();
  const float share = s.top > 0.0f ? std::clamp(std::abs(speed) / s.top, 0.0f, 1.0f) : 0.0f;
  // The steering limit shrinks linearly with speed: with 30 degrees at rest and 10 at top speed,
  // full steer at half speed aims for 20.
  const float target =
      std::clamp(steer, -1.0f, 1.0f) * (s.max_steer + (s.steer_at_top - s.max_steer) * share);
  const float step = s.steer_speed * dt;
  // Moves at most one step towards the target: 90 degrees per second at dt = 1/60 is 1.5 degrees.
  // The step must not be negative, since std::clamp needs its bounds in order.
  s.steer_angle += std::clamp(target - s.steer_angle, -step, step);
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& w = v.getWheelInfo(i);
    // Bullet takes the brake as an impulse per step but the engine value as a force, so only the
    // brake is multiplied by dt. A brake of 1200 on 4 wheels at 1/60 s gives 5 each.
    w.m_brake = brake * dt / static_cast<float>(std::max(wheels, 1));
    // Divided by 2 because both layouts have exactly two rear wheels.
    w.m_engineForce = w.m_bIsFrontWheel ? 0.0f : drive / 2.0f;
    w.m_steering = w.m_bIsFrontWheel ? s.steer_angle * 3.14159265f / 180.0f : 0.0f;
  }
  // Zero substeps makes Bullet advance by exactly dt in a single step, with no leftover time
  // carried to the next call.
  s.world.stepSimulation(dt, 0, dt);
}

glm::vec3 BulletVehicleReference::position() const {
  const btVector3& p = s_->chassis->getWorldTransform().getOrigin();
  return {p.x(), p.y(), p.z()};
}

float BulletVehicleReference::forwardSpeed() const {
  // The chassis z axis in world space; the result is negative when the car rolls backwards.
  const btVector3 forward = s_->chassis->getWorldTransform().getBasis().getColumn(2);
  return s_->chassis->getLinearVelocity().dot(forward);
}

int BulletVehicleReference::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < s_->vehicle->getNumWheels(); ++i)
    n += s_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

}  // namespace rk
