#pragma once
// CutscenVehicleenabler: when enabled, shows the cut-scene models of the race's rickshaws:
// vehicles["SelectedPlayer"] when `_Player` is set, vehicles["SelectedPlayerAi"] when `Ai` is set (the same
// indices as the templates of AddCar; an index outside the list reads 0).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class CutscenVehicleenabler : public Component {
 public:
  bool _Player = false;
  bool Ai = false;
  std::vector<Ref<GameObject>> vehicles;

  void OnEnable() override;
};

}  // namespace rk
