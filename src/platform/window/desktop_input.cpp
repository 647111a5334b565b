#include "platform/window/desktop_input.h"

#include "platform/input/input_system.h"
#include "platform/ui/ui_navigation.h"

namespace rk {

void DesktopInput::OnResized(int width, int height) {
  width_ = width;
  height_ = height;
  resized = true;
}

void DesktopInput::OnKey(std::string_view name, bool down, bool repeat, KeyMods mods) {
  if (repeat) return;
  const KeyAction a = keys_.OnKey(name, down, mods);
  switch (a.host) {
    case KeyAction::Host::ToggleInspector:
      toggleInspector = true;
      return;
    case KeyAction::Host::ToggleFullscreen:
      toggleFullscreen = true;
      return;
    case KeyAction::Host::Screenshot:
      screenshot = true;
      return;
    case KeyAction::Host::None:
      break;
  }
  if (!a.key.empty()) {
    if (down)
      input_.KeyDown(a.key);
    else
      input_.KeyUp(a.key);
  }
  // Where the keyboard drives the UI (the menus), the arrows move the focus and do not press the pointer.
  const bool navigating = UINavigation::current() != nullptr;
  if (a.pointerX && !navigating) input_.PointerDownNormalized(*a.pointerX, 0.5);
  if (a.pointerRelease) input_.PointerUp();
  if (a.tilt) input_.SetTilt(*a.tilt);
}

void DesktopInput::OnMouseButton(int button, bool down, int x, int y) {
  // SDL: 1 left, 2 middle, 3 right; the game: 0 primary, 1 secondary, 2 middle.
  const int b = button == 1 ? 0 : button == 3 ? 1 : button == 2 ? 2 : -1;
  if (b < 0) return;
  if (down)
    input_.PointerDown(static_cast<float>(x), static_cast<float>(y), b);
  else
    input_.PointerUp(static_cast<float>(x), static_cast<float>(y), b);
}

void DesktopInput::OnMouseMove(int x, int y, int, int) {
  input_.PointerMove(static_cast<float>(x), static_cast<float>(y));
}

void DesktopInput::OnTouch(long long finger, bool down, float x, float y) {
  if (down && touch_ < 0) {
    touch_ = finger;
    input_.PointerDownNormalized(x, y);
  } else if (!down && finger == touch_) {
    touch_ = -1;
    input_.PointerUpNormalized(x, y);
  }
}

void DesktopInput::OnTouchMove(long long finger, float x, float y, float, float) {
  if (finger == touch_) input_.PointerMoveNormalized(x, y);
}

}  // namespace rk
