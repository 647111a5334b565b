/*
 * Reads the stored rickshaw choice for each role flag that is set and activates that model;
 * nothing is ever hidden here, so a model already active stays visible.
 */
#include "race/cutscen_vehicleenabler.h"

#include "platform/core/registry.h"
#include "race/race_looks.h"

namespace rk {

void CutscenVehicleenabler::OnEnable() {
  // StoredLookIndex answers 0 for an empty list too, and vehicles[0] would then read past the end.
  if (vehicles.empty()) return;
  const auto show = [this](const char* key) {
    if (GameObject* v = vehicles[static_cast<size_t>(StoredLookIndex(key, vehicles.size()))].get())
      v->SetActive(true);
  };
  if (_Player) show("SelectedPlayer");
  if (Ai) show("SelectedPlayerAi");
}

RK_REGISTER(CutscenVehicleenabler) {
  r.field("_Player", &CutscenVehicleenabler::_Player);
  r.field("Ai", &CutscenVehicleenabler::Ai);
  r.field("vehicles", &CutscenVehicleenabler::vehicles);
}

}  // namespace rk
