// The rigid bodies' side of the sync: their shapes and settings, forces, teleports by code, and the
// simulated poses written back to the transforms.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"

namespace rk {
namespace {

// Bullet takes a mass of 0 for an immovable body, so a simulated one is kept above it.
constexpr float kMinMass = 1e-4f;  // kg

// A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY alone gives (1, 0, 1).
btVector3 LinearFactor(RigidbodyConstraints c) {
  return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Bullet damps by (1 - d)^dt; drag D should give e^-D per second.
float Damping(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

}  // namespace

// Copies the Rigidbody's fields into the proxy, as the values PollBody compares against, and
// passes them on to Bullet. The collision shape must be in place already, because the inertia is
// computed from it.
void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool was_kinematic = b.kinematic;
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.use_gravity = rb.useGravity;
  b.constraints = rb.constraints;
  b.drag = rb.drag;
  b.angular_drag = rb.angularDrag;

  // Clearing both flags first lets a body that was kinematic or parked become simulated again.
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(mass, mass, mass);
    // Without children there is no shape to compute an inertia from, so the mass itself is used
    // for the three axes.
    if (!b.children.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  // After setMassProps, which marks a massless body static.
  body.setCollisionFlags(b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
  if (b.kinematic != was_kinematic) {
    // Which pairs it may have has changed (see PairFilter).
    if (b.active && b.in_bullet) {
      broadphase->setAabb(body.getBroadphaseHandle(), park_min, park_max, &dispatcher);
      // Synced(b) otherwise holds a transform version; this mark makes the body count as out of
      // date, so that it is brought back from the parking box.
      Synced(b) = kNeverSynced;
      bodies_unsynced = true;
    }
    // A body changing between kinematic and simulated starts still.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    rb.velocity = rb.angularVelocity = glm::vec3(0.0f);
    // The copies are zeroed together with the fields, or PollBody would take the reset for a
    // velocity set by game code.
    b.written_velocity = b.written_angular = glm::vec3(0.0f);
  }
  // The world-space tensor is derived from the inertia, so it is refreshed after setMassProps.
  body.updateInertiaTensor();
  body.setLinearFactor(LinearFactor(b.constraints));
  body.setAngularFactor(AngularFactor(b.constraints));
  body.setDamping(Damping(b.drag), Damping(b.angular_drag));
  body.setGravity(b.use_gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  // Setting a velocity or applying a central force does not wake a sleeping body in Bullet, so
  // bodies are kept from falling asleep.
  body.setActivationState(DISABLE_DEACTIVATION);
}

// Brings shapes, settings, pose and broadphase entry up to date, in that order: the settings need
// the new shape for the inertia, and the broadphase box needs the new pose.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
  b.dirty = false;
  const Transform& t = *b.transform;
  b.scale = t.lossyScale();
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (ColliderProxy* child : b.children) {
    // The children take the layer and scale of the body's object, so one filter and one scale hold
    // for the whole body.
    child->trigger = false;
    child->layer = b.object->layer;
    child->scale = b.scale;
    ReadShapeFields(*child);
    ResizeShape(*child);
  }
  // A single collider serves as the body's shape directly. The body's origin then lies at the
  // collider's centre, and offset keeps its scaled distance from the object. With several
  // children, or none, the compound is used and the offset is zero.
  b.uses_compound = b.children.size() != 1;
  b.offset = btVector3(0, 0, 0);
  btCollisionShape* shape = &compound;
  if (b.uses_compound) {
    for (ColliderProxy* child : b.children) {
      btTransform local = btTransform::getIdentity();
      local.setOrigin(ToBt(child->center * b.scale));
      compound.addChildShape(local, child->shape.get());
    }
    compound.recalculateLocalAabb();
  } else {
    shape = b.children[0]->shape.get();
    b.offset = ToBt(b.children[0]->center * b.scale);
  }
  if (b.body->getCollisionShape() != shape) {
    b.body->setCollisionShape(shape);
    // The pairs' algorithms were made for the old shape.
    if (b.in_bullet)
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
  }
  ApplyBodySettings(b);
  if (const btTransform pose = b.BodyPose(PoseOf(t)); Usable(pose, *b.object, b.bad_pose_logged))
    b.body->setCenterOfMassTransform(pose);
  Synced(b) = t.version();
  b.layer = b.object->layer;
  const int group = FilterGroup(b.layer), mask = FilterMask(b.layer);
  if (!b.in_bullet) {
    // Without room the body stays out and in_bullet remains false, so a later rebuild tries again.
    if (!HasRoom(*b.object)) return;
    world->addRigidBody(b.body.get(), group, mask);
    b.in_bullet = true;
  } else {
    btBroadphaseProxy* h = b.body->getBroadphaseHandle();
    if (h->m_collisionFilterGroup != group || h->m_collisionFilterMask != mask) {
      // Back from parking, or new layer settings: the trip from the corner finds its pairs again.
      h->m_collisionFilterGroup = group;
      h->m_collisionFilterMask = mask;
      broadphase->setAabb(h, park_min, park_max, &dispatcher);
    }
    // Moves the box to the new pose. The filter values have to be written before this, because
    // pairs found on the way are judged by them.
    world->updateSingleAabb(b.body.get());
  }
  UpdateChildCaches(b);
}

// Like a parked collider: kept in Bullet (no allocation when it comes back), out of every pair, unsimulated.
void PhysicsWorld::Impl::ParkBody(BodyProxy& b) {
  // A body that was not added has no broadphase handle to park.
  if (!b.in_bullet) return;
  btRigidBody& body = *b.body;
  btBroadphaseProxy* h = body.getBroadphaseHandle();
  // RebuildBody compares these with the layer's real values and, finding them different, restores
  // them and looks for pairs again.
  h->m_collisionFilterGroup = 0;
  h->m_collisionFilterMask = 0;
  // Changes Bullet's side alone: the proxy keeps the mass and kinematic setting, and RebuildBody
  // applies the real ones through ApplyBodySettings. Zero mass marks the body static, so the next
  // call swaps that flag for kinematic.
  body.setMassProps(0.0f, btVector3(0, 0, 0));
  body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  broadphase->setAabb(h, park_min, park_max, &dispatcher);
}

// Game code writes plain fields, so changes are found by comparing them with the proxy's copies.
// Settings and velocities go to Bullet at once; a new layer, collider size or centre marks the
// body for a rebuild.
void PhysicsWorld::Impl::PollBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.use_gravity ||
      rb.constraints != b.constraints || rb.drag != b.drag || rb.angularDrag != b.angular_drag)
    ApplyBodySettings(b);
  if (b.object->layer != b.layer) MarkBodyDirty(b);
  for (ColliderProxy* child : b.children) {
    const Collider& c = *child->collider;
    // A trigger is no part of the body's solid shape, so it is marked for a new placement and its
    // size is not compared here.
    if (c.isTrigger) {
      MarkPlacementDirty(*child);
      continue;
    }
    const bool resized =
        child->is_box ? BoxSize(*child) != child->size : SphereRadius(*child) != child->radius;
    if (resized || c.center != child->center) MarkBodyDirty(b);
  }
  if (b.kinematic) {
    // Forces gathered while kinematic are discarded, so that they do not burst out when the body
    // becomes simulated.
    PhysicsWorldAccess::DropForces(rb);
    return;
  }
  const btVector3 lin = LinearFactor(b.constraints), ang = AngularFactor(b.constraints);
  // The copy holds the velocity last exchanged with Bullet, so a difference means that game code
  // assigned a new one. Frozen axes are cut on the way in: (3, 2, 0) with Y frozen arrives as (3,
  // 0, 0).
  if (rb.velocity != b.written_velocity) {
    b.body->setLinearVelocity(ToBt(rb.velocity) * lin);
    b.written_velocity = rb.velocity;
  }
  if (rb.angularVelocity != b.written_angular) {
    b.body->setAngularVelocity(ToBt(rb.angularVelocity) * ang);
    b.written_angular = rb.angularVelocity;
  }
}

void PhysicsWorld::Impl::SyncBodyPose(BodyProxy& b) {
  const Transform& t = *b.transform;
  // A new scale changes the shapes as well as the pose, so it takes the full rebuild, which also
  // sets the pose.
  if (t.lossyScale() != b.scale) {
    RebuildBody(b);
    return;
  }
  const btTransform pose = b.BodyPose(PoseOf(t));
  // Recorded before the pose is checked, so a rejected pose counts as handled too.
  Synced(b) = t.version();
  if (!b.in_bullet || !Usable(pose, *b.object, b.bad_pose_logged)) return;
  // A simulated body has its interpolation pose moved along below, so the jump is not read as
  // motion.
  b.body->setWorldTransform(pose);
  // A kinematic body keeps its previous pose there, from which Bullet derives its velocity.
  if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  world->updateSingleAabb(b.body.get());
  UpdateChildCaches(b);
  ++stats.poseSyncs;
}

// Derives the colliders' world centres and axes from the body, so it has to follow a change of the
// body's pose. With a single child the body's origin already is the collider's centre, and adding
// the centre again would shift it twice.
void PhysicsWorld::Impl::UpdateChildCaches(BodyProxy& b) {
  const btTransform& pose = b.body->getWorldTransform();
  const glm::vec3 origin = ToGlm(pose.getOrigin());
  const glm::mat3 axes = ToGlm(pose.getBasis());
  for (ColliderProxy* child : b.children) {
    child->world_center = b.uses_compound ? origin + axes * (child->center * b.scale) : origin;
    child->world_axes = axes;
  }
}

void PhysicsWorld::Impl::ApplyForces(BodyProxy& b) {
  glm::vec3 force, acceleration, change;
  PhysicsWorldAccess::TakeForces(*b.rb, force, acceleration, change);
  // A velocity change acts at once and regardless of mass. setLinearVelocity ignores the linear
  // factor, so frozen axes are masked here; applyCentralForce applies the factor itself.
  if (change != glm::vec3(0.0f)) {
    const btVector3 v = b.body->getLinearVelocity() + ToBt(change) * LinearFactor(b.constraints);
    b.body->setLinearVelocity(v);
  }
  // Bullet divides by the mass, so an acceleration is multiplied by it first: 3 at mass 2 becomes
  // a force of 6 and comes out as 3. The floor must match the one in ApplyBodySettings for the two
  // to cancel.
  const glm::vec3 total = force + acceleration * std::max(b.mass, kMinMass);
  if (total != glm::vec3(0.0f)) b.body->applyCentralForce(ToBt(total));
}

// The simulated pose goes back to the transform; frozen axes are held exactly where the step began.
void PhysicsWorld::Impl::WriteBack(BodyProxy& b) {
  btRigidBody& body = *b.body;
  btTransform pose = body.getWorldTransform();
  if (!Finite(pose) || !Finite(body.getLinearVelocity()) || !Finite(body.getAngularVelocity())) {
    // A non-finite mass, force or velocity from game code: the body is put back, still.
    if (!b.bad_pose_logged)
      log::warn("physics: '" + b.object->name + "' was simulated into a non-finite state; it is put back");
    b.bad_pose_logged = true;
    pose = b.start_pose;
    // Both poses and both velocities are replaced, since a NaN left in one of them would spread
    // into the next step.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  const RigidbodyConstraints c = b.constraints;
  if (HasAny(c, RigidbodyConstraints::FreezePosition) || HasAny(c, RigidbodyConstraints::FreezeRotation)) {
    btVector3 o = pose.getOrigin();
    const btVector3& start = b.start_pose.getOrigin();
    if (HasAny(c, RigidbodyConstraints::FreezePositionX)) o.setX(start.x());
    if (HasAny(c, RigidbodyConstraints::FreezePositionY)) o.setY(start.y());
    if (HasAny(c, RigidbodyConstraints::FreezePositionZ)) o.setZ(start.z());
    pose.setOrigin(o);
    // The orientation is restored only if all three rotation axes are frozen; a partial freeze
    // relies on the angular factor.
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
      pose.setBasis(b.start_pose.getBasis());
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // Removes speed along frozen axes, which the Rigidbody's fields would otherwise report below.
    body.setLinearVelocity(body.getLinearVelocity() * LinearFactor(c));
    body.setAngularVelocity(body.getAngularVelocity() * AngularFactor(c));
  }
  Transform& t = *b.transform;
  // The body's origin may be a collider's centre, so the pose is converted back to the object's
  // before it is written.
  const btTransform object_pose = b.ObjectPose(pose);
  t.setPosition(ToGlm(object_pose.getOrigin()));
  t.setRotation(ToGlm(object_pose.getRotation()));
  // Read after both setters, so this write is not mistaken for a teleport by game code.
  Synced(b) = t.version();
  Rigidbody& rb = *b.rb;
  // Field and copy get the same value, so PollBody reacts only to what game code writes
  // afterwards.
  rb.velocity = b.written_velocity = ToGlm(body.getLinearVelocity());
  rb.angularVelocity = b.written_angular = ToGlm(body.getAngularVelocity());
  world->updateSingleAabb(&body);
  UpdateChildCaches(b);
}

}  // namespace rk
