/*
 * Fills a stretch of river with randomly drawn boats and keeps them circulating, and separately
 * drives a moving volume that pushes traffic it touches. The boats are children of their spawner,
 * so their limits are measured in its local space.
 */
#include "world/river_boats.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rk {

// ----- RiverBoats -----

void RiverBoats::Awake() {
  // An empty list would leave the draw below nothing to choose from.
  if (boats.empty()) return;
  const int count = Random::Range(minBoats, maxBoats);
  // A negative count is raised to 0 here, as the unsigned cast would turn it into an enormous
  // size.
  moveBoats.reserve(moveBoats.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const ObjectTemplate& tmpl = boats[static_cast<size_t>(Random::Range(0, static_cast<int>(boats.size())))];
    const glm::vec3 local{static_cast<float>(Random::Range(-110, -80)), kBoatY,
                          static_cast<float>(Random::Range(-100, 100))};
    GameObject* boat =
        engine().Instantiate(tmpl, transform().TransformPoint(local), transform().rotation(), &transform());
    moveBoats.emplace_back(boat);
  }
}

void RiverBoats::Update() {
  const glm::vec3 step = transform().forward() * (kSailSpeed * Time::deltaTime);
  for (const Ref<GameObject>& b : moveBoats) {
    GameObject* boat = b.get();
    if (!boat) continue;
    Transform& t = boat->transform();
    t.Translate(step);
    glm::vec3 p = t.localPosition();
    if (p.z >= riverReach || p.z < -riverReach) {
      // Shifting by the whole length keeps the overshoot, and with it the spacing between boats:
      // with riverReach 100, a boat at 100.25 returns at -99.75. Exactly 100 wraps, exactly -100
      // does not.
      p.z += p.z >= riverReach ? -2.0f * riverReach : 2.0f * riverReach;
      t.setLocalPosition(p);
    }
  }
}

RK_REGISTER(RiverBoats) {
  r.field("minBoats", &RiverBoats::minBoats);
  r.field("maxBoats", &RiverBoats::maxBoats);
  r.field("moveBoats", &RiverBoats::moveBoats);
  r.field("riverReach", &RiverBoats::riverReach);
  r.property("boats", [](const RiverBoats& b) { return static_cast<int>(b.boats.size()); });
}

// ----- TriggerScript -----

void TriggerScript::Update() { transform().Translate({0.0f, 0.0f, speed * Time::deltaTime}); }

void TriggerScript::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (!o.CompareTag("TrafficCar")) return;
  // Tagged traffic without a Rigidbody gets no push but is still logged.
  if (Rigidbody* body = o.GetComponent<Rigidbody>())
    body->AddForce({0.0f, 0.0f, kPush}, ForceMode::Acceleration);
  log::info("work");
}

// Left adds to local x and right subtracts, so one click of each cancels out: 0, 2, 0.
void TriggerScript::OnClickLeft() {
  glm::vec3 p = transform().localPosition();
  p.x += kStep;
  transform().setLocalPosition(p);
}

void TriggerScript::OnClickRight() {
  glm::vec3 p = transform().localPosition();
  p.x -= kStep;
  transform().setLocalPosition(p);
}

RK_REGISTER(TriggerScript) {
  r.field("speed", &TriggerScript::speed);
  r.op("OnClickLeft", &TriggerScript::OnClickLeft);
  r.op("OnClickRight", &TriggerScript::OnClickRight);
}

}  // namespace rk
