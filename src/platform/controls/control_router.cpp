/*
 * Turns key, pad button and stick events into presses of bound actions, and those into pointer,
 * key or button input for the game. Key, PadControl and PadAxis end in Press, which drops repeats,
 * serves a pending capture, asks ActionFor for the action and records the press in held_. An
 * action's first press calls Start and its last release calls Stop. Start notes what it set off in
 * keyed_, steering_ and holding_, and Stop undoes just that, even when the scene has gone from run
 * to menu in between.
 */
#include "platform/controls/control_router.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/control_bindings.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_navigation.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace rk {
namespace {

ControlRouter* g_current = nullptr;

constexpr float kPressAt = 0.5f;    // a stick direction or trigger presses past this
constexpr float kReleaseAt = 0.3f;  // and releases below this
constexpr double kLeftHalf = 0.25, kRightHalf = 0.75, kMiddle = 0.5;

// The stick directions that stand for actions unless bound to something else.
struct Alias {
  std::string_view control;
  ControlAction action;
};
constexpr Alias kStickAliases[] = {{"leftx-", ControlAction::Left},
                                   {"leftx+", ControlAction::Right},
                                   {"lefty-", ControlAction::Up},
                                   {"lefty+", ControlAction::Down}};

bool Navigating() { return UINavigation::current() != nullptr; }

}  // namespace

bool ControlRouter::Playing(double x, bool steering) const {
  if (!Navigating()) return true;
  // A gameplay scene keeps a UINavigation for its panels: while its pause button is on screen the run is
  // on, and the steering press must not land on a control (a panel's button) either.
  const std::string& pause = click_names_[static_cast<size_t>(ControlAction::Pause)];
  if (pause.empty() || !ui_.FindButton(pause)) return false;
  // A control with the focus: the player is on a panel (the career's pause panel leaves its pause button up).
  if (ui_.focused()) return false;
  if (!steering) return true;
  // The point a steering press would hit: on a 1280 x 720 screen Left tests pixel (320, 360) and
  // Right (960, 360).
  const glm::vec2 at = PixelsToReference(
      {static_cast<float>(x * Screen::width), static_cast<float>((1.0 - kMiddle) * Screen::height)});
  const GameObject* handler = ui_.HandlerAt(at);
  return !handler || !handler->GetComponent<Selectable>();
}

ControlRouter::ControlRouter(Engine& engine, InputSystem& input, UISystem& ui)
    : engine_(engine), input_(input), ui_(ui) {
  g_current = this;
}

ControlRouter::~ControlRouter() {
  // A router built later may have taken over g_current, and must stay current when this one goes.
  if (g_current == this) g_current = nullptr;
}

ControlRouter* ControlRouter::current() { return g_current; }

void ControlRouter::SetHoldButton(ControlAction action, std::string object_name) {
  hold_names_[static_cast<size_t>(action)] = std::move(object_name);
}

void ControlRouter::SetClickButton(ControlAction action, std::string object_name) {
  click_names_[static_cast<size_t>(action)] = std::move(object_name);
}

void ControlRouter::Key(std::string_view key, bool down) { Press(Device::Keyboard, key, down); }

void ControlRouter::PadControl(std::string_view control, bool down) { Press(Device::Pad, control, down); }

void ControlRouter::PadAxis(std::string_view axis, float value) {
  // A NaN would fail both comparisons below and leave a direction stuck as it was, so it is
  // dropped here.
  if (!IsPadAxis(axis) || !std::isfinite(value)) return;
  const bool trigger = axis == "lefttrigger" || axis == "righttrigger";
  // Between the two thresholds nothing changes: 0.6 presses, a fall to 0.4 keeps the direction
  // held, and 0.2 releases it. The name is taken by value, so it outlives the erased entry.
  const auto direction = [&](std::string control, float amount) {
    const auto at = std::find(axis_pressed_.begin(), axis_pressed_.end(), control);
    const bool pressed = at != axis_pressed_.end();
    if (!pressed && amount > kPressAt) {
      axis_pressed_.push_back(control);
      PadControl(control, true);
    } else if (pressed && amount < kReleaseAt) {
      axis_pressed_.erase(at);
      PadControl(control, false);
    }
  };
  if (trigger) {
    direction(std::string(axis), value);
  } else {
    // leftx at -0.6 feeds 0.6 to "leftx-", a press, and -0.6 to "leftx+", which releases that side
    // if it was held.
    direction(std::string(axis) + "-", -value);
    direction(std::string(axis) + "+", value);
  }
}

void ControlRouter::CaptureNext(Capture capture) { capture_ = std::move(capture); }
void ControlRouter::CancelCapture() { capture_ = nullptr; }

// Gives the action's index or a negative code: -1 is a key bound to no action, which Press may
// pass on as itself.
int ControlRouter::ActionFor(Device device, std::string_view name) const {
  const ControlBindings& b = ControlBindings::current();
  if (device == Device::Keyboard) {
    if (const auto a = b.ActionOfKey(name)) return static_cast<int>(*a);
    return -1;
  }
  if (const auto a = b.ActionOfPad(name)) return static_cast<int>(*a);
  // Tried after the bindings, so a stick direction bound by the player wins over its alias.
  for (const Alias& alias : kStickAliases)
    if (alias.control == name) return static_cast<int>(alias.action);
  return -2;  // a pad control that does nothing
}

void ControlRouter::Press(Device device, std::string_view name, bool down) {
  const auto held_at = std::find_if(held_.begin(), held_.end(),
                                    [&](const Held& h) { return h.device == device && h.name == name; });
  if (!down) {
    // Captured presses were never put in held_, so their release is matched here first and ends no
    // action.
    const auto swallowed = std::find_if(swallowed_.begin(), swallowed_.end(),
                                        [&](const auto& s) { return s.first == device && s.second == name; });
    if (swallowed != swallowed_.end()) {
      swallowed_.erase(swallowed);
      return;
    }
    if (held_at == held_.end()) return;
    // Copied because the erase destroys the entry. The action stored at press time is the one
    // ended, even if the key was rebound while down.
    const Held h = *held_at;
    held_.erase(held_at);
    if (h.action >= 0) {
      auto& n = presses_[static_cast<size_t>(h.action)];
      // With a key and a pad button on one action the count runs 1, 2, 1, 0, and Stop comes at 0.
      if (n > 0 && --n == 0) Stop(static_cast<ControlAction>(h.action));
    } else if (device == Device::Keyboard) {
      input_.KeyUp(h.name);
    }
    return;
  }
  if (held_at != held_.end()) return;  // a repeat
  if (capture_) {
    // Emptied before the call, so that a callback which calls CaptureNext again keeps its new
    // capture.
    Capture capture = std::move(capture_);
    capture_ = nullptr;
    swallowed_.emplace_back(device, std::string(name));
    capture(device, std::string(name));
    return;
  }
  const int action = ActionFor(device, name);
  if (action == -2) return;
  if (action == -1) {
    // An action's game key whose action was moved elsewhere does nothing; any other key is itself.
    for (ControlAction a : AllControlActions())
      if (!InfoOf(a).gameKey.empty() && InfoOf(a).gameKey == name) return;
    held_.push_back({device, std::string(name), -1});
    input_.KeyDown(name);
    return;
  }
  held_.push_back({device, std::string(name), action});
  if (presses_[static_cast<size_t>(action)]++ == 0) Start(static_cast<ControlAction>(action));
}

void ControlRouter::Start(ControlAction action) {
  const size_t i = static_cast<size_t>(action);
  const bool steer = action == ControlAction::Left || action == ControlAction::Right;
  const double x = action == ControlAction::Left    ? kLeftHalf
                   : action == ControlAction::Right ? kRightHalf
                                                    : kMiddle;
  // The steering actions are the screen halves and the steering buttons in a run, the arrows in a menu;
  // Confirm is a tap in a run, Return (the focused control) in a menu.
  const bool in_run = (steer || action == ControlAction::Confirm) && Playing(x, steer);
  const std::string_view key = InfoOf(action).gameKey;
  // Stored for Stop, because the answer of Playing can change while the key is down.
  keyed_[i] = !key.empty() && !in_run;
  if (keyed_[i]) input_.KeyDown(key);
  if (steer && in_run) {
    input_.PointerDownNormalized(x, kMiddle);
    // The latest steering press owns the pointer: with Left held and then Right, releasing Left
    // leaves the pointer down.
    steering_ = static_cast<int>(action);
  }
  if (action == ControlAction::Confirm && in_run) {
    input_.PointerDownNormalized(kMiddle, kMiddle);
    input_.PointerUpNormalized(kMiddle, kMiddle);
    if (steering_ >= 0) steering_ = -1;  // the tap lifted the steering press
  }
  if (!hold_names_[i].empty()) {
    // The first active object of this name with an enabled trigger is held; the loop stops there.
    for (GameObject* o : engine_.Named(hold_names_[i])) {
      if (!o->activeInHierarchy()) continue;
      EventTrigger* trigger = o->GetComponent<EventTrigger>();
      if (!trigger || !trigger->isActiveAndEnabled()) continue;
      holding_[i] = trigger;
      if (onHold) onHold(hold_names_[i], true);
      trigger->onPointerDown.Invoke();
      break;
    }
  }
  if (!click_names_[i].empty()) ui_.Click(click_names_[i], nullptr);
}

void ControlRouter::Stop(ControlAction action) {
  const size_t i = static_cast<size_t>(action);
  if (keyed_[i]) input_.KeyUp(InfoOf(action).gameKey);
  keyed_[i] = false;
  if (steering_ == static_cast<int>(action)) {
    input_.PointerUp();
    steering_ = -1;
  }
  // A trigger that is gone or disabled by now gets no pointer-up, and the reference is dropped
  // either way.
  if (EventTrigger* trigger = holding_[i].get(); trigger && trigger->isActiveAndEnabled()) {
    if (onHold) onHold(hold_names_[i], false);
    trigger->onPointerUp.Invoke();
  }
  holding_[i].reset();
}

void ControlRouter::ReleaseDevice(Device device) {
  // A copy, since Press erases from held_. Going through Press keeps the counts right: an action
  // the other device also holds carries on.
  std::vector<Held> held;
  for (const Held& h : held_)
    if (h.device == device) held.push_back(h);
  for (const Held& h : held) Press(h.device, h.name, false);
  // A stick still pushed past the threshold then counts as a new press on its next PadAxis call.
  if (device == Device::Pad) axis_pressed_.clear();
}

void ControlRouter::ReleaseAll() {
  ReleaseDevice(Device::Keyboard);
  ReleaseDevice(Device::Pad);
  swallowed_.clear();
  capture_ = nullptr;
}

}  // namespace rk
