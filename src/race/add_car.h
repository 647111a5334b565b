#pragma once
// AddCar: before its first frame, creates the rickshaws of scene 3 from their templates, turned like the
// AddCar object. The race ("Multiplayer" 1): drivableCars["SelectedPlayer"] at (2, 0, -2.81), the player,
// then AICars["SelectedPlayerAi"] at (2, 0, 0), the opponent in the centre lane. The endless run
// ("Multiplayer" 0): drivableCars["SelectedPlayer"] at (10, 0, 0). Other values: nothing. A stored index
// outside its list reads 0 (race_looks.h).
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class AddCar : public Component {
 public:
  std::vector<ObjectTemplate> drivableCars;  // the player's rickshaws, by "SelectedPlayer"
  std::vector<ObjectTemplate> AICars;        // the opponent's rickshaws, by "SelectedPlayerAi"

  static inline const glm::vec3 kRacePlayer{2.0f, 0.0f, -2.81f};
  static inline const glm::vec3 kRaceOpponent{2.0f, 0.0f, 0.0f};
  static inline const glm::vec3 kEndlessPlayer{10.0f, 0.0f, 0.0f};

  void Start() override;

  // What Start made (empty handles when nothing was).
  Ref<GameObject> player;
  Ref<GameObject> opponent;
};

}  // namespace rk
