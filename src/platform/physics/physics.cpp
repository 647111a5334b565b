/*
 * Forwards game code's queries and settings to the current physics world. The world is looked up
 * anew on every call, so a replaced or destroyed world is never held on to. When there is none,
 * queries report no hits, setters do nothing and getters return fixed defaults.
 */
#include "platform/physics/physics.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"

namespace rk {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, int layer_mask,
                      RaycastHit& hit) {
  PhysicsWorld* w = PhysicsWorld::current();
  // Without a world, hit keeps whatever the caller had in it, so read it only after a true result.
  return w && w->Raycast(origin, direction, max_distance, layer_mask, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                      int layer_mask) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->Raycast(origin, direction, max_distance, layer_mask, nullptr);
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                        int layer_mask, std::vector<RaycastHit>& hits) {
  // Cleared before the lookup, so that results of an earlier call do not survive when there is no
  // world.
  hits.clear();
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? w->RaycastAll(origin, direction, max_distance, layer_mask, hits) : 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // An ignore set while no world exists is dropped, not kept for the next one.
  if (PhysicsWorld* w = PhysicsWorld::current()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(const glm::vec3& g) {
  if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::current();
  return !w || w->queriesHitTriggers();
}

void Physics::setQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = PhysicsWorld::current()) w->setQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::current()) w->SyncTransforms();
}

// Needs gameObject to be set, as it is in a collision callback; a default-constructed Collision
// holds null there.
Transform& Collision::transform() const { return gameObject->transform(); }

}  // namespace rk
