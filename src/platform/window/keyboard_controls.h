#pragma once
// How the desktop keyboard stands in for the phone's sensors and the host's own keys:
//   Q / E           tilt the device left / right while held (tilt steering); also Shift + Left / Right
//   F1 inspector, F11 full screen, F12 screenshot into the data directory (host actions)
// Every other key goes to the game's controls by its name (platform/controls: the bindings turn Left and
// Right into the screen halves, Escape into Back, and so on).
// Pure mapping: what a key event asks for; the desktop input applies it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace rk {

struct KeyAction {
  std::string key;            // the key's game name for the controls ("left", "space"), or empty
  std::optional<float> tilt;  // set the tilt (-1..1; 0 when released)
  enum class Host { None, ToggleInspector, ToggleFullscreen, Screenshot } host = Host::None;
};

class KeyboardControls {
 public:
  // `name` as SDL spells it ("Left", "A", "Escape"); repeats should not be passed.
  KeyAction OnKey(std::string_view name, bool down, KeyMods mods);

 private:
  int tilt_held_ = 0;
};

}  // namespace rk
