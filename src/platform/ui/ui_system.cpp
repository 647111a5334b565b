/*
 * Turns the frame's pointer events and keys into presses, clicks, slider drags and focus moves.
 * BeginFrame replays the pointer events first, then records what lies under the mouse, then
 * handles the keys, so the keys meet the UI as the clicks left it. Pointer presses, focus checks
 * and clicks by name share one hit test: Raycast picks the topmost graphic and HandlerAt climbs
 * from it to a control or trigger. Listeners may disable or destroy objects at any step, so what
 * must outlive a callback is held in a Ref and read again afterwards.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_navigation.h"

namespace rk {
namespace {

UISystem* g_current = nullptr;

// Hierarchies deeper than this are ordered by their top levels only.
constexpr size_t kMaxDepth = 64;
using Chain = std::array<const Transform*, kMaxDepth>;

// The transforms from the root down to the object; returns how many.
size_t ChainOf(const GameObject& object, Chain& out) {
  // Measures the depth first, because the climb runs from the object upwards while the chain is
  // stored from the root down.
  size_t depth = 0;
  for (const Transform* t = &object.transform(); t; t = t->parent()) ++depth;
  const size_t keep = std::min(depth, kMaxDepth);
  const Transform* t = &object.transform();
  // Drops the deepest levels, not the top ones: at depth 70 it climbs 6 parents, and out[0] is
  // still the root. DrawnAbove relies on that to compare roots.
  for (size_t k = 0; k < depth - keep; ++k) t = t->parent();
  for (size_t k = keep; k-- > 0;) {
    out[k] = t;
    t = t->parent();
  }
  return keep;
}

bool CatchesPointer(const Graphic& g, glm::vec2 p) {
  if (!g.raycastTarget || !g.isActiveAndEnabled()) return false;
  if (!g.CanvasRect().Contains(p)) return false;
  const GroupState group = GroupStateOf(g.gameObject());
  return group.blocksRaycasts && group.alpha > 0.0f;
}

template <class T>
T* ActiveComponent(const GameObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

glm::vec2 CanvasPoint(const PointerEvent& e) { return PixelsToReference({e.x, e.y}); }

glm::vec2 CentreOf(const Selectable& c) { return LayoutRect(c.gameObject()).center(); }

// A slider's keyboard step: a tenth of its range, or 1 for whole numbers.
float SliderStep(const Slider& s) { return s.wholeNumbers() ? 1.0f : (s.maxValue() - s.minValue()) * 0.1f; }

}  // namespace

UISystem::UISystem(Engine& engine, InputSystem& input) : engine_(engine), input_(input) { g_current = this; }

UISystem::~UISystem() {
  // A system constructed later may have taken over as the current one; it must stay registered
  // when this one goes.
  if (g_current == this) g_current = nullptr;
}

UISystem* UISystem::current() { return g_current; }

bool EventSystem::IsPointerOverGameObject() {
  const UISystem* ui = UISystem::current();
  return ui && ui->pointerOverUI();
}

// ----- Frame -----

void UISystem::BeginFrame() {
  if (Input::appliedFrame() != Time::frameCount) {
    // Installed before the input system: this frame's events are not there yet, and replaying the old
    // ones would click twice.
    if (!order_warned_) log::error("UI system runs before the input system; pointer events are ignored");
    order_warned_ = true;
    pointer_over_ = false;
    return;
  }
  for (const PointerEvent& e : Input::frameEvents()) Process(e);
  pointer_over_ =
      Input::mousePresent() && Raycast(PixelsToReference(glm::vec2(Input::mousePosition()))) != nullptr;
  Navigate();
}

// ----- Keyboard focus -----

bool UISystem::IsFocusable(const Selectable& control) const {
  // The hit at the centre must come back to this very object. A graphic covering that spot fails
  // the test, and so does a child there that carries its own control or trigger.
  return control.IsInteractable() && HandlerAt(CentreOf(control)) == &control.gameObject();
}

bool UISystem::SetFocus(Selectable* control) {
  if (control && !IsFocusable(*control)) return false;
  focus_ = control;
  focus_held_ = control != nullptr;
  // Remembered apart from the control, so that KeepFocus still has a place to search from after
  // the control is destroyed.
  if (control) focus_centre_ = CentreOf(*control);
  return true;
}

void UISystem::CollectFocusables() const {
  focusables_.clear();
  CollectDrawList(draw_scratch_);
  // Candidates come out in draw order, so Tab follows canvas order first and hierarchy order
  // within it. Each graphic leads up to the nearest active control above it.
  for (const Graphic* g : draw_scratch_) {
    for (const Transform* t = &g->transform(); t; t = t->parent()) {
      Selectable* c = ActiveComponent<Selectable>(t->gameObject());
      if (!c) continue;
      // A control with several graphics is reached several times; it keeps the place of its first
      // one.
      if (std::find(focusables_.begin(), focusables_.end(), c) == focusables_.end() && IsFocusable(*c))
        focusables_.push_back(c);
      // Stops at the nearest control even when it was not focusable, so its graphics do not count
      // for a control further up.
      break;
    }
  }
}

Selectable* UISystem::Nearest(glm::vec2 from, glm::vec2 direction) const {
  // Distance along the direction, with sideways distance counting double, so that a control straight
  // ahead wins over a closer one far to the side. Direction is zero for "nearest anywhere".
  Selectable* best = nullptr;
  float best_score = 0.0f;
  for (Selectable* c : focusables_) {
    if (c == focus_.get()) continue;
    const glm::vec2 d = CentreOf(*c) - from;
    float score;
    if (direction == glm::vec2(0.0f)) {
      score = std::abs(d.x) + std::abs(d.y);
    } else {
      const float along = d.x * direction.x + d.y * direction.y;
      // Skips controls behind the start or level with it; half a reference unit absorbs small
      // misalignments in a row or column.
      if (along <= 0.5f) continue;
      // Going right, a control at offset (100, 10) scores 100 + 2 * 10 = 120 and beats one at (60,
      // 50), which scores 60 + 2 * 50 = 160.
      score = along + 2.0f * std::abs(d.x * direction.y - d.y * direction.x);
    }
    // The strict comparison lets the earlier control in focusables_ win a tie.
    if (!best || score < best_score) {
      best = c;
      best_score = score;
    }
  }
  return best;
}

void UISystem::Navigate() {
  UINavigation* nav = UINavigation::current();
  if (!nav) {
    // Clearing focus_held_ as well keeps KeepFocus from picking a control by itself once a
    // navigation is enabled again.
    focus_.reset();
    focus_held_ = false;
    return;
  }
  // Runs before the keys are read, since the pointer events just replayed may have removed or
  // covered the focused control.
  KeepFocus();
  Selectable* focus = focus_.get();

  const bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
  const bool tab = Input::GetKeyDown("tab");
  // One direction per frame: when several arrows go down together, the last test that matches
  // wins, so right beats left and both beat up and down.
  glm::vec2 direction{0.0f};
  if (Input::GetKeyDown("up")) direction = {0.0f, 1.0f};
  if (Input::GetKeyDown("down")) direction = {0.0f, -1.0f};
  if (Input::GetKeyDown("left")) direction = {-1.0f, 0.0f};
  if (Input::GetKeyDown("right")) direction = {1.0f, 0.0f};

  auto* slider = dynamic_cast<Slider*>(focus);
  if (slider && direction.y == 0.0f && direction.x != 0.0f) {
    slider->SetValue(slider->value() + direction.x * SliderStep(*slider));
    // The slider has used up the key; a direction left set would also move the focus away. Up and
    // Down still leave the slider.
    direction = glm::vec2(0.0f);
  }
  if (tab || direction != glm::vec2(0.0f)) {
    CollectFocusables();
    if (!focusables_.empty()) {
      Selectable* next = nullptr;
      if (!focus) {
        // With no focus yet, Tab, Shift+Tab and the arrows all start at the first control.
        next = focusables_.front();
      } else if (tab) {
        const auto at = std::find(focusables_.begin(), focusables_.end(), focus);
        const auto n = static_cast<std::ptrdiff_t>(focusables_.size());
        const std::ptrdiff_t i = at == focusables_.end() ? 0 : at - focusables_.begin();
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. With n = 3, Shift+Tab from index 0 gives (-1 % 3 + 3) % 3 = 2, the last control.
        next = focusables_[static_cast<size_t>(((shift ? i - 1 : i + 1) % n + n) % n)];
      } else {
        next = Nearest(focus_centre_, direction);
      }
      if (next) SetFocus(next);
    }
    // Read again so that Return or Space in the same frame presses the control the focus has just
    // moved to.
    focus = focus_.get();
  }

  if (focus && (Input::GetKeyDown("return") || Input::GetKeyDown("space"))) {
    if (auto* button = dynamic_cast<Button*>(focus)) {
      button->Press();
    } else if (auto* toggle = dynamic_cast<Toggle*>(focus); toggle && toggle->IsInteractable()) {
      toggle->SetIsOn(!toggle->isOn());
    }
  }
  // Looked up again: the press may have closed the scene's navigation.
  if (Input::GetKeyDown("escape"))
    if (UINavigation* cancel = UINavigation::current()) cancel->Cancel();
  // A press or Back may have closed the focused control's screen.
  if (UINavigation::current()) KeepFocus();
}

void UISystem::KeepFocus() {
  Selectable* focus = focus_.get();
  if (focus && IsFocusable(*focus)) {
    // Refreshed whenever the control is still good, so the search for a successor starts from its
    // latest position even if it moved.
    focus_centre_ = CentreOf(*focus);
  } else if (focus_held_) {
    // The focused control went away (a screen closed, a button switched off): the nearest one takes over.
    focus_.reset();
    CollectFocusables();
    Selectable* next = Nearest(focus_centre_, glm::vec2(0.0f));
    // With no successor the focus is given up for good, and a control that appears later does not
    // take it unasked.
    focus_held_ = next != nullptr;
    if (next) SetFocus(next);
  }
}

void UISystem::Process(const PointerEvent& e) {
  // Any finger number other than 1 shares the pointer's slot, which keeps the index inside
  // presses_.
  const size_t finger = e.finger == 1 ? 1 : 0;
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (e.button == 0) Press(CanvasPoint(e), finger);
      break;
    case PointerEvent::Kind::Move:
      // No hit test here: the drag follows the finger even when it leaves the slider, and pauses
      // while the slider is not interactable.
      if (Slider* s = presses_[finger].drag.get(); s && s->IsInteractable())
        s->SetValueFromPointer(CanvasPoint(e));
      break;
    case PointerEvent::Kind::Up:
      if (e.button == 0) Release(CanvasPoint(e), finger);
      break;
  }
}

void UISystem::Press(glm::vec2 p, size_t finger) {
  FingerPress& press = presses_[finger];
  // Cleared before the hit test, so a press on empty space cannot leave an earlier control waiting
  // for the release.
  press = FingerPress{};
  GameObject* handler = HandlerAt(p);
  if (!handler) return;
  press.object = handler;
  if (EventTrigger* trigger = ActiveComponent<EventTrigger>(*handler)) {
    // Stored before the listeners run, so the matching onPointerUp is still sent if they switch
    // the control off.
    press.trigger = trigger;
    trigger->onPointerDown.Invoke();
  }
  // The trigger's listeners may have switched the control off, or destroyed the object.
  handler = press.object.get();
  if (!handler) return;
  Selectable* control = ActiveComponent<Selectable>(*handler);
  if (!control || !control->IsInteractable()) return;
  press.control = control;
  if (auto* slider = dynamic_cast<Slider*>(control)) {
    press.drag = slider;
    slider->SetValueFromPointer(p);
  }
}

void UISystem::Release(glm::vec2 p, size_t finger) {
  FingerPress& press = presses_[finger];
  EventTrigger* trigger = press.trigger.get();
  // Copied out because the slot is emptied before any listener runs. It stays a Ref, not a raw
  // pointer, so that a control destroyed by onPointerUp reads back as null.
  const Ref<Selectable> pressed = press.control;
  press = FingerPress{};
  // Sent wherever the release lands; only the click below requires the pointer to be back on the
  // same object.
  if (trigger && trigger->isActiveAndEnabled()) trigger->onPointerUp.Invoke();
  // Read after the trigger's listeners, which may have destroyed the control.
  Selectable* control = pressed.get();
  if (!control || !control->IsInteractable()) return;
  if (HandlerAt(p) != &control->gameObject()) return;
  if (auto* button = dynamic_cast<Button*>(control)) {
    button->onClick.Invoke();
  } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
    toggle->SetIsOn(!toggle->isOn());
  }
}

// ----- Hit test -----

Graphic* UISystem::Raycast(glm::vec2 p) const {
  Graphic* best = nullptr;
  for (Graphic* g : Graphic::active()) {
    if (!CatchesPointer(*g, p)) continue;
    if (!best || DrawnAbove(*g, *best)) best = g;
  }
  return best;
}

GameObject* UISystem::HandlerAt(glm::vec2 p) const {
  const Graphic* hit = Raycast(p);
  if (!hit) return nullptr;
  for (const Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    // A disabled control is passed over and the climb goes on to its parents. One that is enabled
    // but not interactable still takes the hit, so the press does not fall through to a parent.
    if (ActiveComponent<Selectable>(o) || ActiveComponent<EventTrigger>(o)) return &o;
  }
  return nullptr;
}

uint64_t UISystem::RootOrder(const GameObject& root) const { return root.serial(); }

bool UISystem::DrawnAbove(const Graphic& a, const Graphic& b) const {
  const int sa = CanvasSortOrder(a.gameObject()), sb = CanvasSortOrder(b.gameObject());
  if (sa != sb) return sa > sb;
  Chain ca, cb;
  const size_t na = ChainOf(a.gameObject(), ca), nb = ChainOf(b.gameObject(), cb);
  // Finds the first level where the two paths part. For root/A/B and root/A/C that is i = 2, and
  // the sibling order of B and C decides.
  size_t i = 0;
  while (i < na && i < nb && ca[i] == cb[i]) ++i;
  if (i == 0) return RootOrder(ca[0]->gameObject()) > RootOrder(cb[0]->gameObject());
  if (i == na) return false;  // a is b, or above b in the hierarchy: b draws over it
  if (i == nb) return true;   // a is below b in the hierarchy
  return ca[i]->GetSiblingIndex() > cb[i]->GetSiblingIndex();
}

void UISystem::CollectDrawList(std::vector<Graphic*>& out) const {
  // Roots of the UI trees, in scene order; then each tree in pre-order (a parent before its children, earlier
  // siblings first); then a stable sort by canvas order. Same order as DrawnAbove, in linear time.
  draw_roots_.clear();
  for (Graphic* g : Graphic::active()) {
    if (!g->isActiveAndEnabled()) continue;
    // Collects each root once, however many active graphics its tree holds; otherwise AppendTree
    // would list the tree repeatedly.
    const GameObject* root = &g->transform().root()->gameObject();
    if (std::find_if(draw_roots_.begin(), draw_roots_.end(),
                     [root](const auto& r) { return r.second == root; }) == draw_roots_.end())
      draw_roots_.emplace_back(RootOrder(*root), root);
  }
  std::sort(draw_roots_.begin(), draw_roots_.end());
  draw_keyed_.clear();
  for (const auto& [order, root] : draw_roots_) AppendTree(root->transform(), 0);
  // Stability matters: graphics with equal canvas order must keep the pre-order that AppendTree
  // gave them.
  std::stable_sort(draw_keyed_.begin(), draw_keyed_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  for (const auto& [key, g] : draw_keyed_) out.push_back(g);
}

void UISystem::AppendTree(const Transform& t, int sort_order) const {
  const GameObject& o = t.gameObject();
  // An inactive object ends the walk for its whole subtree.
  if (!o.activeInHierarchy()) return;
  // sort_order is passed by value, so a nested Canvas changes it for its own subtree while its
  // siblings keep the parent's.
  if (const Canvas* canvas = o.GetComponent<Canvas>()) sort_order = canvas->sortingOrder;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
      draw_keyed_.emplace_back(sort_order, g);
  for (const Transform* child : t.children()) AppendTree(*child, sort_order);
}

// ----- Clicks by name -----

Button* UISystem::FindButton(std::string_view name) const {
  // Skips inactive objects but not a disabled Button, for which Click has its own message.
  for (GameObject* o : engine_.Named(name))
    if (o->activeInHierarchy())
      if (Button* b = o->GetComponent<Button>()) return b;
  return nullptr;
}

bool UISystem::Click(std::string_view name, std::string* why) {
  // The reasons are built only when a click fails: a click that goes through allocates nothing.
  const auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  const auto quote = [name] { return "'" + std::string(name) + "'"; };
  Button* button = FindButton(name);
  if (!button) {
    bool inactive_button = false;
    const ChainRange named = engine_.Named(name);
    for (GameObject* o : named)
      if (o->GetComponent<Button>()) inactive_button = true;
    const std::string quoted = quote();
    if (named.size() == 0) return fail("no object named " + quoted);
    if (inactive_button) return fail(quoted + " is inactive");
    return fail(quoted + " has no Button");
  }
  if (!button->enabled()) return fail("the Button of " + quote() + " is disabled");
  if (!button->interactable) return fail(quote() + " is not interactable");
  if (!GroupStateOf(button->gameObject()).interactable)
    return fail(quote() + " is in a panel that is not interactable");
  const UiRect rect = LayoutRect(button->gameObject());
  const glm::vec2 centre = rect.center();
  // Tests the UI as it is now, although the queued events are replayed later; Press and Release
  // test again then.
  const GameObject* handler = HandlerAt(centre);
  if (handler != &button->gameObject()) {
    if (const Graphic* hit = Raycast(centre))
      return fail(quote() + " is covered by '" + hit->gameObject().name + "'");
    return fail("nothing under the centre of " + quote() + " catches the pointer (no raycast target)");
  }
  // The empty rect carries a single point through the y flip: at 1280 x 720, centre (640, 100)
  // becomes pixel (640, 620).
  const UiRect pixels = ReferenceToPixelsTopLeft({centre, glm::vec2(0.0f)});
  input_.PointerDown(pixels.min.x, pixels.min.y);
  input_.PointerUp(pixels.min.x, pixels.min.y);
  return true;
}

}  // namespace rk
