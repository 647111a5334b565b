/*
 * Keeps the check mark's enabled state in step with the switch, updating it before listeners run.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/accessor_field.h"

namespace rk {

// Brings the graphic in line with the initial state, since no setter may have run yet.
void Toggle::Awake() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(is_on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // Has no equality check, so setting the current state again still reapplies it to the graphic.
  is_on_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(is_on_);
}

RK_REGISTER_WITH_ACCESSORS(Toggle) {
  r.base<Selectable>();
  r.field("graphic", &Toggle::graphic);
  r.field("onValueChanged", &Toggle::onValueChanged);
  info.fields.push_back(AccessorField<Toggle>(
      "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOn(v); }));
}

}  // namespace rk
