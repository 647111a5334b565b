/*
 * Turns the stored mode and look choices into rickshaws once, in `Start`, and keeps them in
 * `player` and `opponent`. An empty template list skips its rickshaw and leaves that handle as it
 * was.
 */
#include "race/add_car.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "race/race_looks.h"

namespace rk {

void AddCar::Start() {
  const int mode = ProgressPrefs::Get().GetInt("Multiplayer");
  if (mode != 0 && mode != 1) return;
  const glm::quat rotation = transform().rotation();
  // Index 0 is the fallback for a bad stored value, so the list must hold at least one template.
  if (!drivableCars.empty()) {
    const ObjectTemplate& car =
        drivableCars[static_cast<size_t>(StoredLookIndex("SelectedPlayer", drivableCars.size()))];
    player = engine().Instantiate(car, mode == 1 ? kRacePlayer : kEndlessPlayer, rotation);
  }
  if (mode == 1 && !AICars.empty()) {
    const ObjectTemplate& ai =
        AICars[static_cast<size_t>(StoredLookIndex("SelectedPlayerAi", AICars.size()))];
    opponent = engine().Instantiate(ai, kRaceOpponent, rotation);
  }
}

RK_REGISTER(AddCar) {
  r.field("drivableCars", &AddCar::drivableCars);
  r.field("AICars", &AddCar::AICars);
  r.field("player", &AddCar::player);
  r.field("opponent", &AddCar::opponent);
}

}  // namespace rk
