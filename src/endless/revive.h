#pragma once
// Revive: the count-down of the revive panel. When the panel is shown it counts 5 s of game time down on
// `countdowntxt`; at the end it calls the run manager's fail() (in the race the run is then lost). The
// count holds while the ad service's rewarded flow runs (the revive may be paid by a rewarded ad).
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Text;

class Revive : public Component {
 public:
  Ref<Text> countdowntxt;
  float countdown = 3.5f;  // seconds left; 5 when the panel opens
  bool count = false;      // counting

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace rk
