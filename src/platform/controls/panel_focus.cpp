#include "platform/controls/panel_focus.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace rk {
namespace {

// The open panels, in the order they opened.
std::vector<PanelFocus*>& OpenPanels() {
  static std::vector<PanelFocus*> panels;
  return panels;
}

}  // namespace

PanelFocus::~PanelFocus() { Forget(); }

void PanelFocus::OnEnable() {
  auto& open = OpenPanels();
  std::erase(open, this);
  open.push_back(this);
  // Its controls are enabled after the panel itself: the focus is given in this frame's Update or
  // LateUpdate (or the next frame's, for a panel opened late in a frame).
  waiting = true;
}

void PanelFocus::OnDisable() {
  const bool had_focus = [&] {
    const UISystem* ui = UISystem::current();
    const Selectable* focus = ui ? ui->focused() : nullptr;
    return focus && Holds(*focus);
  }();
  Forget();
  if (!had_focus) return;
  if (UISystem* ui = UISystem::current()) ui->SetFocus(nullptr);
  if (!OpenPanels().empty()) {
    PanelFocus* below = OpenPanels().back();
    below->waiting = true;
    below->TryFocus();
  }
}

void PanelFocus::Update() {
  if (waiting) TryFocus();
}

void PanelFocus::Forget() {
  waiting = false;
  std::erase(OpenPanels(), this);
}

bool PanelFocus::Holds(const Selectable& control) const {
  for (const Transform* t = &control.transform(); t; t = t->parent())
    if (t == &transform()) return true;
  return false;
}

Selectable* PanelFocus::FirstControl() const {
  const UISystem* ui = UISystem::current();
  if (!ui) return nullptr;
  controls_.clear();
  gameObject().GetComponentsInChildren<Selectable>(controls_);
  for (Selectable* c : controls_)
    if (ui->IsFocusable(*c)) return c;
  return nullptr;
}

void PanelFocus::TryFocus() {
  UISystem* ui = UISystem::current();
  if (!ui) return;
  // The player got there first: a control of this panel has the focus already.
  if (const Selectable* focus = ui->focused(); focus && Holds(*focus)) {
    waiting = false;
    return;
  }
  if (Selectable* first = FirstControl(); first && ui->SetFocus(first)) waiting = false;
}

RK_REGISTER(PanelFocus) { r.field("waiting", &PanelFocus::waiting); }

}  // namespace rk
