#pragma once
// The base of the controls the pointer operates (Button, Toggle, Slider).
#include "platform/core/component.h"

namespace rk {

class Selectable : public Component {
 public:
  // How a control that is not interactable looks: dimmed (out of use), or highlighted as the current
  // choice of a group (a group's selected button is switched off so it cannot be chosen again).
  enum class DisabledLook { Dimmed, Selected };

  bool interactable = true;
  DisabledLook disabledLook = DisabledLook::Dimmed;

  // Enabled on an active object, `interactable`, and no panel above switches interaction off.
  bool IsInteractable() const;
  // Not interactable, and marked to look like the selected choice of its group.
  bool ShowsSelected() const;
};

}  // namespace rk
