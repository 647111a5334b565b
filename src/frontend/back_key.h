#pragma once
// BackKey: Escape (the keyboard's Back) in a gameplay scene presses the first of its buttons that can be
// pressed now, in the order given: the pause panel's Resume while paused, the HUD's Pause while playing.
// With the pause panel open the arrows and Return reach its Home button, the way back to the menu. The
// scene's UINavigation calls Press on Escape.
#include <vector>

#include "platform/core/component.h"

namespace rk {

class Button;

class BackKey : public Component {
 public:
  std::vector<Ref<Button>> buttons;  // in order of preference (scene)

  // Presses the first active, interactable button; nothing when none is.
  void Press();
};

// Puts a UINavigation on `canvas` whose Escape presses the first pressable button named in `names`.
void AddBackKey(GameObject* canvas, std::initializer_list<const char*> names);

}  // namespace rk
