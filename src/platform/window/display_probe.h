#pragma once
// Whether a display server is there to open a window on. SDL falls back to its offscreen driver without
// one, silently, so the desktop host asks first and runs headless instead.
namespace rk {

using EnvLookup = const char* (*)(const char* name);

// True when DISPLAY or WAYLAND_DISPLAY is set to something non-empty.
bool HasDisplay(EnvLookup lookup = nullptr);

}  // namespace rk
