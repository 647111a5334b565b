#pragma once
// A control that takes the player back to the menu scene.
#include "platform/core/component.h"

namespace rk {

class switchscene : public Component {
 public:
  // Loads the menu scene (build index 1) at once.
  void highwayscene();
};

}  // namespace rk
