#pragma once
// The UI's part of the frame: in the input phase it replays this frame's pointer events against the UI
// (after InputSystem has applied them; install it after InputSystem) and works out what the pointer is
// over.
//
// Hit test: the topmost graphic under the pointer that is a raycast target, enabled on an active object,
// and not inside a panel that lets the pointer through or is faded to 0. Topmost means the higher canvas
// sort order, then the later root in the scene, then the later in the hierarchy (a later sibling, or a
// child, is drawn over). The hit goes to the nearest object at or above the graphic that carries a control
// (Button, Toggle, Slider) or an EventTrigger.
//
// Clicks: a press and a release that reach the same control, which is active and interactable at both
// moments, click it once (a button's onClick, a toggle's flip); a press on one and a release on another
// clicks nothing. A press on a slider sets its value from the pointer and drags it until the release.
//
// Keyboard focus (while the scene has an active UINavigation, see ui_navigation.h): after the pointer
// events, the frame's keys move the focus or press the focused control. A focused control that stops being
// focusable (inactive, not interactable, covered) hands the focus to the focusable control nearest to it.
// Focusable: an active, interactable control that a click at the centre of its rect would reach.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"

namespace rk {

class Engine;
class GameObject;
class Graphic;
class Button;
class Selectable;
class Slider;
class EventTrigger;
class InputSystem;
class Transform;

class UISystem : public EngineSystem {
 public:
  UISystem(Engine& engine, InputSystem& input);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The installed UI system, or null.
  static UISystem* current();

  void BeginFrame() override;

  // The topmost graphic that catches the pointer at this canvas point (reference units), or null.
  Graphic* Raycast(glm::vec2 canvas_point) const;
  // The object that takes a press at that point (see above), or null.
  GameObject* HandlerAt(glm::vec2 canvas_point) const;
  // Whether the pointer was over a UI element in this frame's input phase.
  bool pointerOverUI() const { return pointer_over_; }

  // The button of the first active object with this name that has one, or null (an indexed lookup).
  Button* FindButton(std::string_view object_name) const;
  // Clicks the named button the way a player would: a press and a release at the centre of its rect,
  // queued for the next frame's input phase. False, with the reason, when that click could not reach an
  // active, interactable button (none by that name, inactive, not interactable, covered by another
  // element, or no raycast target under its centre); then nothing is queued.
  bool Click(std::string_view object_name, std::string* why);

  // The control with the keyboard focus, or null.
  Selectable* focused() const { return focus_.get(); }
  // Gives the focus to this control (null clears it); false, and the focus unchanged, when it is not
  // focusable.
  bool SetFocus(Selectable* control);
  // Whether the control can take the focus now.
  bool IsFocusable(const Selectable& control) const;

  // Every drawable graphic, bottom first (the order the renderer draws them in).
  void CollectDrawList(std::vector<Graphic*>& out) const;

 private:
  void Process(const PointerEvent& e);
  // One finger's press: the pointer (0) or a second finger on the screen (1).
  void Press(glm::vec2 p, size_t finger);
  void Release(glm::vec2 p, size_t finger);
  void Navigate();
  // Moves the focus off a control that is no longer focusable.
  void KeepFocus();
  // The focusable controls in hierarchy order, into focusables_.
  void CollectFocusables() const;
  Selectable* Nearest(glm::vec2 from, glm::vec2 direction) const;
  bool DrawnAbove(const Graphic& a, const Graphic& b) const;
  // Roots draw in creation order.
  uint64_t RootOrder(const GameObject& root) const;
  void AppendTree(const Transform& t, int sort_order) const;

  Engine& engine_;
  InputSystem& input_;
  // What each finger pressed: the pointer's, then a second finger's (the career's gas and steering).
  struct FingerPress {
    Ref<GameObject> object;
    Ref<Selectable> control;
    Ref<EventTrigger> trigger;
    Ref<Slider> drag;
  };
  std::array<FingerPress, 2> presses_;
  Ref<Selectable> focus_;
  glm::vec2 focus_centre_{0.0f};  // where the focused control was last seen (reference units)
  bool focus_held_ = false;       // a control was given the focus and has not lost it for want of another
  bool pointer_over_ = false;
  bool order_warned_ = false;
  // Scratch space of CollectDrawList, kept to avoid allocating every frame.
  mutable std::vector<std::pair<uint64_t, const GameObject*>> draw_roots_;
  mutable std::vector<std::pair<int, Graphic*>> draw_keyed_;
  mutable std::vector<Graphic*> draw_scratch_;
  mutable std::vector<Selectable*> focusables_;
};

// The static form game code calls.
struct EventSystem {
  static bool IsPointerOverGameObject();
};

}  // namespace rk
