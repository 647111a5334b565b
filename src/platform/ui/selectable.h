#pragma once
// The base of the controls the pointer operates (Button, Toggle, Slider).
#include "platform/core/component.h"

namespace rk {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Enabled on an active object, `interactable`, and no panel above switches interaction off.
  bool IsInteractable() const;
};

}  // namespace rk
