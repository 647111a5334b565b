#include "platform/controls/control_actions.h"

#include <algorithm>

namespace rk {
namespace {

// The left stick and the d-pad are the pad's two ways to steer and to move the focus; the triggers are
// the career's pedals and a shoulder its horn; A, B and Start are the pad's usual confirm, back and pause.
// The pedals, the horn and the pause feed only their on-screen buttons: a key of their own would drive on
// while the game hides the buttons (at a passenger stop). A and D steer as second keys, so that the left
// hand drives on W A S D while the arrows stay.
constexpr std::array<ControlActionInfo, kControlActionCount> kActions{{
    {"Left", "Steer left", "left", "left", "dpleft", "a"},
    {"Right", "Steer right", "right", "right", "dpright", "d"},
    {"Up", "Up", "up", "up", "dpup", ""},
    {"Down", "Down", "down", "down", "dpdown", ""},
    {"Gas", "Accelerate", "", "w", "righttrigger", ""},
    {"Brake", "Brake", "", "s", "lefttrigger", ""},
    {"Horn", "Horn", "", "h", "leftshoulder", ""},
    {"Confirm", "Confirm", "return", "return", "a", ""},
    {"Back", "Back", "escape", "escape", "b", ""},
    {"Pause", "Pause", "", "p", "start", ""},
}};

constexpr std::array<std::string_view, 15> kPadButtons{"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright"};
constexpr std::array<std::string_view, 6> kPadAxes{"leftx",  "lefty",       "rightx",
                                                   "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, 8> kStickDirections{"leftx-",  "leftx+",  "lefty-",  "lefty+",
                                                           "rightx-", "rightx+", "righty-", "righty+"};

template <size_t N>
bool In(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const ControlActionInfo& InfoOf(ControlAction action) { return kActions[static_cast<size_t>(action)]; }

std::optional<ControlAction> ControlActionNamed(std::string_view name) {
  for (size_t i = 0; i < kActions.size(); ++i)
    if (kActions[i].name == name) return static_cast<ControlAction>(i);
  return std::nullopt;
}

const std::array<ControlAction, kControlActionCount>& AllControlActions() {
  static const std::array<ControlAction, kControlActionCount> all = [] {
    std::array<ControlAction, kControlActionCount> a{};
    for (int i = 0; i < kControlActionCount; ++i) a[static_cast<size_t>(i)] = static_cast<ControlAction>(i);
    return a;
  }();
  return all;
}

bool IsPadButton(std::string_view name) { return In(kPadButtons, name); }
bool IsPadAxis(std::string_view name) { return In(kPadAxes, name); }
bool IsPadControl(std::string_view name) {
  return In(kPadButtons, name) || In(kStickDirections, name) || name == "lefttrigger" ||
         name == "righttrigger";
}

}  // namespace rk
