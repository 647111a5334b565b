/*
 * Shows one of two panels and hides the other when the toggle on the same object reports a new
 * value.
 */
#include "frontend/switch_panels.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/toggle.h"

namespace rk {

void SwitchPanels::Awake() {
  if (Toggle* t = GetComponent<Toggle>()) t->onValueChanged.AddCall(this, "Switch", {}, true);
}

void SwitchPanels::Switch(bool on) {
  if (GameObject* m = Menu.get()) m->SetActive(on);
  if (GameObject* p = Panel.get()) p->SetActive(!on);
}

RK_REGISTER(SwitchPanels) {
  r.field("Menu", &SwitchPanels::Menu);
  r.field("Panel", &SwitchPanels::Panel);
  // Awake binds the handler by this name, so the two strings must match.
  r.op("Switch", &SwitchPanels::Switch);
}

}  // namespace rk
