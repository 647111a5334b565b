#pragma once
// Turns the player's keys and pad controls into the input the touch controls give, so the game sees one
// input path whatever the player holds. "In a run" below means: no UINavigation drives the UI, or the
// scene's pause button (SetClickButton of Pause) is on screen, no control has the keyboard focus and no
// control lies where the press would land; elsewhere (the menus, a pause panel) the keys drive the focus. A
// key or pad control bound to:
//   Left / Right   in a run: the pointer held on the left / right half of the screen (at 0.25 / 0.75 of
//                  the width, mid height) and the action's hold button (the career's); elsewhere the keys
//                  "left" / "right" (the focus moves);
//   Up / Down      the keys "up" / "down";
//   Gas / Brake    their hold buttons only (the career's pedals);
//   Horn / Pause   click their buttons by name only (when one is on screen);
//   Confirm        in a run a tap on the middle of the screen (the endless run's tap to play); elsewhere
//                  the key "return" (presses the focused control);
//   Back           the key "escape" (the menu's Back, a run's pause).
// Hold and click buttons are named by the scenes (SetHoldButton / SetClickButton). An action held by a key
// and a pad at once starts once and ends with the last release. A key that no action is bound to passes
// through as itself, except the game key of an action that was moved to another key (the old key no longer
// does the action's work). The pad's left stick steers and moves the focus as the d-pad does, unless its
// directions are bound to something else.
//
// Rebinding: CaptureNext hands the next key or pad control pressed to the Setting screen instead of the
// game (its release is swallowed too).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/control_actions.h"
#include "platform/core/object.h"

namespace rk {

class Engine;
class InputSystem;
class UISystem;
class EventTrigger;

class ControlRouter {
 public:
  ControlRouter(Engine& engine, InputSystem& input, UISystem& ui);
  ~ControlRouter();
  ControlRouter(const ControlRouter&) = delete;
  ControlRouter& operator=(const ControlRouter&) = delete;

  // The router of this app run, or null.
  static ControlRouter* current();

  // The object whose EventTrigger the action holds while held / whose Button it clicks when pressed.
  void SetHoldButton(ControlAction action, std::string object_name);
  void SetClickButton(ControlAction action, std::string object_name);

  // A keyboard key by its game name (key_names.h, lower case); repeats are ignored.
  void Key(std::string_view key, bool down);
  // A pad control (control_actions.h) pressed or released.
  void PadControl(std::string_view control, bool down);
  // A pad axis moved: sticks -1..1 (y down is +), triggers 0..1. A direction presses past 0.5 and
  // releases below 0.3, so a stick resting near the threshold does not chatter.
  void PadAxis(std::string_view axis, float value);

  enum class Device { Keyboard, Pad };
  using Capture = std::function<void(Device, const std::string& name)>;
  // The next key or pad control pressed goes to `capture` (once) instead of the game.
  void CaptureNext(Capture capture);
  void CancelCapture();
  bool capturing() const { return static_cast<bool>(capture_); }

  // Ends every action and forgets what is held (focus lost, a pad unplugged mid-press).
  void ReleaseAll();
  // Releases what one device holds.
  void ReleaseDevice(Device device);
  bool held(ControlAction action) const { return presses_[static_cast<size_t>(action)] > 0; }

  // Told each time a hold button is pressed (true) or lifted (false) by its object's name: a recording
  // keeps these, since they reach the game outside the pointer and keys.
  std::function<void(const std::string& object, bool down)> onHold;

 private:
  struct Held {
    Device device;
    std::string name;
    int action;  // -1: a key passed through as itself
  };
  // Whether the run is on: no UINavigation drives the UI, or the scene's pause button shows and, for a
  // steering press at `x` (0..1 of the width, mid height), no control lies there.
  bool Playing(double x, bool steering) const;
  void Press(Device device, std::string_view name, bool down);
  int ActionFor(Device device, std::string_view name) const;
  void Start(ControlAction action);
  void Stop(ControlAction action);

  Engine& engine_;
  InputSystem& input_;
  UISystem& ui_;
  std::array<std::string, kControlActionCount> hold_names_;
  std::array<std::string, kControlActionCount> click_names_;
  std::array<Ref<EventTrigger>, kControlActionCount> holding_;
  std::array<int, kControlActionCount> presses_{};
  std::array<bool, kControlActionCount> keyed_{};  // the action pressed its game key
  std::vector<Held> held_;
  std::vector<std::pair<Device, std::string>> swallowed_;  // captured presses whose release is dropped
  std::vector<std::string> axis_pressed_;                  // stick directions and triggers held now
  int steering_ = -1;                                      // the action that holds the pointer, or -1
  Capture capture_;
};

}  // namespace rk
