#pragma once
// A push button: a press and a release on it, while it is active and interactable, run onClick once.
// The scene binds onClick to registered operations (AddCall) or code (AddListener).
#include "platform/core/callback_list.h"
#include "platform/ui/selectable.h"

namespace rk {

class Button : public Selectable {
 public:
  CallbackList<> onClick;

  // Runs onClick as a completed click would; nothing when the button is not interactable.
  // Returns whether it ran.
  bool Press();
};

}  // namespace rk
