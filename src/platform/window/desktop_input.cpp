/*
 * Sorts window events into three outlets: pointer and tilt calls on the input system, named keys
 * on the control router, and flags that stay set until the host clears them. Mouse positions are
 * passed on as pixels, while touch positions go through the normalized variants of the same calls.
 */
#include "platform/window/desktop_input.h"

#include "platform/controls/control_router.h"
#include "platform/input/input_system.h"

namespace rk {

void DesktopInput::OnResized(int width, int height) {
  width_ = width;
  height_ = height;
  resized = true;
}

void DesktopInput::OnKey(std::string_view name, bool down, bool repeat, KeyMods mods) {
  // Holding a key down must not look like a series of new presses.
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
  if (!a.key.empty()) controls_.Key(a.key, down);
  if (a.tilt) input_.SetTilt(*a.tilt);
}

void DesktopInput::OnMouseButton(int button, bool down, int x, int y) {
  // SDL: 1 left, 2 middle, 3 right; the game: 0 primary, 1 secondary, 2 middle.
  const int b = button == 1 ? 0 : button == 3 ? 1 : button == 2 ? 2 : -1;
  // Extra buttons, such as 4 on a side-button mouse, map to -1 and are dropped.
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
  // The pointer slot fills first. If finger 7 is the pointer, finger 9 becomes the second and a
  // third is ignored; when 7 lifts, 9 stays the second finger and the next new touch becomes the
  // pointer.
  if (down && touch_ < 0 && finger != second_) {
    touch_ = finger;
    input_.PointerDownNormalized(x, y);
  } else if (down && second_ < 0 && finger != touch_) {
    second_ = finger;
    input_.SecondFingerDownNormalized(x, y);
  } else if (!down && finger == touch_) {
    touch_ = -1;
    input_.PointerUpNormalized(x, y);
  } else if (!down && finger == second_) {
    second_ = -1;
    // The lift carries a position but SecondFingerUp takes none, so the last position is sent
    // first.
    input_.SecondFingerMoveNormalized(x, y);
    input_.SecondFingerUp();
  }
}

void DesktopInput::OnTouchMove(long long finger, float x, float y, float, float) {
  if (finger == touch_) input_.PointerMoveNormalized(x, y);
  if (finger == second_) input_.SecondFingerMoveNormalized(x, y);
}

}  // namespace rk
