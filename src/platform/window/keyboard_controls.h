#pragma once
// How the desktop keyboard stands in for the phone's screen and sensors:
//   Left / A        hold the pointer down on the left half of the screen  (steers a lane left)
//   Right / D       hold the pointer down on the right half               (steers a lane right)
//   Q / E           tilt the device left / right while held (tilt steering); also Shift + Left / Right
//   W, S, Space     the driving keys, passed to the game as keys (as is every other key)
//   Escape          the phone's back button: passed as the key "escape" (back / pause)
//   F1 inspector, F11 full screen, F12 screenshot into the data directory (host actions)
// Pure mapping: what a key event asks for; the desktop input applies it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace rk {

struct KeyAction {
  std::string key;                // the game's key name to press or release ("left", "space"), or empty
  std::optional<float> pointerX;  // press the pointer here (0..1 of the width, at mid height)
  bool pointerRelease = false;
  std::optional<float> tilt;  // set the tilt (-1..1; 0 when released)
  enum class Host { None, ToggleInspector, ToggleFullscreen, Screenshot } host = Host::None;
};

class KeyboardControls {
 public:
  // `name` as SDL spells it ("Left", "A", "Escape"); repeats should not be passed.
  KeyAction OnKey(std::string_view name, bool down, KeyMods mods);

 private:
  int steer_held_ = 0;  // -1 left, +1 right, 0 none: which key holds the pointer
  int tilt_held_ = 0;
};

}  // namespace rk
