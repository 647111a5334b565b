/*
 * Small scene components that share no state and act only when the engine calls their events.
 */
#include "presentation/scene_fx.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "world/rood_pooling.h"

namespace rk {

void ParentSetter::OnEnable() {
  const RoodPooling* road = RoodPooling::instance;
  // The piece is read once, on enabling, so the object stays with it when the streamer moves on to
  // a newer one.
  if (GameObject* piece = road ? road->env.get() : nullptr) transform().SetParent(&piece->transform());
}

// `lifetime` is read here once, so it has to be set before the first frame.
void deleteParticles::Start() { Destroy(&gameObject(), lifetime); }

void collisiontest::OnTriggerEnter(Collider& other) { Debug::Log(other.gameObject().name); }

void collisiontest::OnCollisionEnter(const Collision& collision) {
  // The collision carries a pointer that may be null, unlike the collider reference above.
  if (collision.gameObject) Debug::Log(collision.gameObject->name);
}

RK_REGISTER(ParentSetter) {}
RK_REGISTER(deleteParticles) { r.field("lifetime", &deleteParticles::lifetime); }
RK_REGISTER(collisiontest) {}
RK_REGISTER(Gizmoz) {
  r.field("color", &Gizmoz::color);
  r.field("radius", &Gizmoz::radius);
}

}  // namespace rk
