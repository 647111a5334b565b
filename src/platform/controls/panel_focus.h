#pragma once
// PanelFocus: a panel that hands the keyboard and pad focus to its first control when it opens, so that
// with a pad alone the first A presses that control (without it the first d-pad press only finds a
// focus). The first control is the first active, focusable control below the panel in hierarchy order
// (ui_system.h: interactable and reachable by a click at its centre); one that is locked when the panel
// opens (buttons held during an ad break) takes the focus as soon as it can, unless a control of the
// panel has it by then. Closing the panel takes its focus away again, so that it does not wander onto the
// controls left on screen (a run's HUD, where a focused control would stop the pad from steering); a
// panel still open below it takes the focus back. Only the focus moves: the pointer, and what a touch
// does, stay as they are. Needs the scene's UINavigation to have any effect.
#include <vector>

#include "platform/core/component.h"

namespace rk {

class Selectable;

class PanelFocus : public Component {
 public:
  ~PanelFocus() override;

  // The panel's first control has not taken the focus yet.
  bool waiting = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override { Update(); }

 private:
  // The first control that can take the focus now, or null.
  Selectable* FirstControl() const;
  bool Holds(const Selectable& control) const;
  void TryFocus();
  void Forget();

  // Reused while the panel waits for a locked first control, so waiting allocates nothing per frame.
  mutable std::vector<Selectable*> controls_;
};

}  // namespace rk
