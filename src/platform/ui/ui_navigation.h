#pragma once
// Keyboard navigation of a scene's UI. While an active UINavigation is in the scene, UISystem moves a
// keyboard focus among the active, interactable controls the pointer could reach: Tab moves it to the next
// control in hierarchy order (Shift+Tab the previous, both wrapping), the arrows to the nearest control in
// that direction; Return and Space press the focused control the way a click does (a button's onClick, a
// toggle's flip); Left and Right step a focused slider by a tenth of its range (1 for whole numbers).
// Escape runs onCancel, which the scene binds (the menu's Back). Without one, keys drive no UI.
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace rk {

class UINavigation : public Component {
 public:
  ~UINavigation() override;

  CallbackList<> onCancel;

  // Runs onCancel, as Escape does.
  void Cancel() { onCancel.Invoke(); }

  // The name of the object whose control has the focus; empty when none has.
  std::string focusedName() const;

  void OnEnable() override;
  void OnDisable() override;

  // The navigation enabled most recently and still on, or null.
  static UINavigation* current();
};

}  // namespace rk
