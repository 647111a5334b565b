/*
 * Looks for a display server through environment variables.
 */
#include "platform/window/display_probe.h"

#include <cstdlib>
#include <initializer_list>

namespace rk {

bool HasDisplay(EnvLookup lookup) {
  // The lambda gives std::getenv the exact function pointer type of EnvLookup.
  if (!lookup) lookup = [](const char* name) -> const char* { return std::getenv(name); };
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = lookup(var);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace rk
