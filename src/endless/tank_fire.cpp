/*
 * Start() fills the pool with inactive copies, GetPooledbulllets() hands out an idle one, and
 * enabling a bullet schedules the call that switches it off and so returns it.
 */
#include "endless/tank_fire.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {

// ----- TankFire -----

void TankFire::Awake() { Instance = this; }

void TankFire::Start() {
  if (!bullet) return;
  // A negative amount would turn into a huge size_t, hence the clamp.
  Bulllets.reserve(static_cast<size_t>(std::max(Bulletsamount, 0)));
  for (int i = 0; i < Bulletsamount; ++i) {
    GameObject* b = engine().Instantiate(bullet);
    b->SetActive(false);
    Bulllets.emplace_back(b);
  }
}

void TankFire::OnDestroy() {
  // A later Awake() may have replaced the instance, which must then stay.
  if (Instance == this) Instance = nullptr;
}

// The bullet is not marked as taken: until the caller activates it, the next call returns the same
// one.
GameObject* TankFire::GetPooledbulllets() {
  for (const Ref<GameObject>& r : Bulllets)
    if (GameObject* b = r.get(); b && !b->activeSelf()) return b;
  return nullptr;
}

// ----- bulletdestroy -----

void bulletdestroy::OnEnable() { Invoke("DestroySelf", bulletlifetime); }

// With the defaults, 80 units/s for 0.1 s gives about 8 units of flight.
void bulletdestroy::Update() { transform().Translate({-speed * Time::deltaTime, 0.0f, 0.0f}); }

void bulletdestroy::DestroySelf() { gameObject().SetActive(false); }

RK_REGISTER(TankFire) {
  r.field("Instance", &TankFire::Instance);
  r.property("bullet", [](const TankFire& t) { return t.bullet.name; });
  r.field("Bulletsamount", &TankFire::Bulletsamount);
  r.field("Bulllets", &TankFire::Bulllets);
  r.op("GetPooledbulllets", &TankFire::GetPooledbulllets);
}

RK_REGISTER(bulletdestroy) {
  r.field("bulletlifetime", &bulletdestroy::bulletlifetime);
  r.field("speed", &bulletdestroy::speed);
  r.op("DestroySelf", &bulletdestroy::DestroySelf);
}

}  // namespace rk
