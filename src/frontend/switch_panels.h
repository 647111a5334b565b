#pragma once
// SwitchPanels: the toggle on its own object switches between two panels: on shows Menu and hides Panel,
// off the reverse.
#include "platform/core/component.h"

namespace rk {

class SwitchPanels : public Component {
 public:
  Ref<GameObject> Menu;   // shown while the toggle is on (scene)
  Ref<GameObject> Panel;  // shown while it is off (scene)

  void Awake() override;
  void Switch(bool on);
};

}  // namespace rk
