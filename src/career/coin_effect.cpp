/*
 * Spawns the collect effect at the item's pose and hands the chain on by enabling the next object
 * and disabling its own.
 */
#include "career/coin_effect.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace rk {

void coineffect::C_ffect() {
  if (effect) Engine::current().Instantiate(*effect, transform().position(), transform().rotation());
}

void coineffect::CheckpointEnabler() {
  // The last item has no next one and just hides itself.
  if (GameObject* next = nextcheckpoint.get()) next->SetActive(true);
  gameObject().SetActive(false);
}

RK_REGISTER(coineffect) {
  r.field("nextcheckpoint", &coineffect::nextcheckpoint);
  r.op("C_ffect", &coineffect::C_ffect);
  r.op("CheckpointEnabler", &coineffect::CheckpointEnabler);
}

}  // namespace rk
