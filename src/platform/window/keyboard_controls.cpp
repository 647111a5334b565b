/*
 * Translates one key event into a request: a host action, a tilt, a key name for the controls, or
 * a mix of these. Between events it remembers only which tilt direction was pressed last.
 */
#include "platform/window/keyboard_controls.h"

#include <algorithm>
#include <cctype>

namespace rk {
KeyAction KeyboardControls::OnKey(std::string_view name, bool down, KeyMods mods) {
  KeyAction a;
  a.key.assign(name);
  std::transform(a.key.begin(), a.key.end(), a.key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string& k = a.key;
  if (down && k == "f1") a.host = KeyAction::Host::ToggleInspector;
  if (down && k == "f11") a.host = KeyAction::Host::ToggleFullscreen;
  if (down && k == "f12") a.host = KeyAction::Host::Screenshot;

  const int side = k == "left" ? -1 : k == "right" ? 1 : 0;
  const int tilt = k == "q" ? -1 : k == "e" ? 1 : (side != 0 && mods.shift) ? side : 0;
  if (tilt != 0) {
    if (down) {
      tilt_held_ = tilt;
      a.tilt = static_cast<float>(tilt);
    } else if (tilt_held_ == tilt) {
      // Only the direction pressed last may centre the tilt. With Q held and then E pressed,
      // letting go of Q changes nothing and letting go of E gives 0.
      tilt_held_ = 0;
      a.tilt = 0.0f;
    }
    // A tilt key does not also steer by the pointer.
    if (side != 0) a.key.clear();
  }
  return a;
}

}  // namespace rk
