/*
 * Lets a press through to the listeners only while the control is interactable, and reports
 * whether it did.
 */
#include "platform/ui/button.h"

#include "platform/core/registry.h"

namespace rk {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

RK_REGISTER(Button) {
  r.base<Selectable>();
  r.op("Press", &Button::Press);
  r.field("onClick", &Button::onClick);
}

}  // namespace rk
