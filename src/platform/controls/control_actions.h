#pragma once
// The player's controls as actions: what a key or a pad control is bound to. Each action feeds the game the
// same input its touch control feeds (control_router.h): its game key, and where it has one the pointer,
// an on-screen hold button or a button clicked by name. Bindings say which key and which pad control
// trigger it: two keys and a pad control (control_bindings.h).
#include <array>
#include <optional>
#include <string_view>

namespace rk {

enum class ControlAction : int { Left, Right, Up, Down, Gas, Brake, Horn, Confirm, Back, Pause };
inline constexpr int kControlActionCount = 10;

struct ControlActionInfo {
  std::string_view name;        // "Left", "Gas", ...: the action's name in the store keys and scenarios
  std::string_view label;       // what the Setting screen shows: "Steer left", "Accelerate", ...
  std::string_view gameKey;     // the key the game reads while the action is held ("left", "return"), or
                                // empty for the actions that only press their on-screen button
  std::string_view defaultKey;  // the keyboard key bound by default
  std::string_view defaultPad;  // the pad control bound by default
  std::string_view defaultSecondKey;  // the action's second key by default, or empty for none
};

const ControlActionInfo& InfoOf(ControlAction action);
// The action of that name ("Left", "Gas"), or nothing.
std::optional<ControlAction> ControlActionNamed(std::string_view name);
// Every action, in the order the Setting screen lists them.
const std::array<ControlAction, kControlActionCount>& AllControlActions();

// The pad controls by the names the pad's mapping gives them: buttons "a" "b" "x" "y" "back" "guide"
// "start" "leftstick" "rightstick" "leftshoulder" "rightshoulder" "dpup" "dpdown" "dpleft" "dpright";
// the triggers "lefttrigger" "righttrigger" (pressed past half way); the sticks' directions "leftx-"
// "leftx+" "lefty-" "lefty+" "rightx-" "rightx+" "righty-" "righty+" (pushed past half way; y+ is down).
bool IsPadControl(std::string_view name);
// The pad's axes: "leftx" "lefty" "rightx" "righty" (-1..1) and "lefttrigger" "righttrigger" (0..1).
bool IsPadAxis(std::string_view name);
bool IsPadButton(std::string_view name);

}  // namespace rk
