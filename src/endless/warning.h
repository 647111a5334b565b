#pragma once
// warning: on the train-crossing trigger object. When the object is enabled it shows the run manager's
// train warning after `wait` seconds of game time.
#include "platform/core/component.h"

namespace rk {

class warning : public Component {
 public:
  float wait = 0.5f;  // seconds of game time before the warning shows

  void OnEnable() override;
  void IntilizeEvent();
};

}  // namespace rk
