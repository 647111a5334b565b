#pragma once
// Feeds the window's events to the game's input: the mouse is the primary pointer (its movement the
// "Mouse X" axis); the first finger on the screen is that pointer too, exactly as the mouse, and a second
// finger is the input's second finger (the career's gas under one thumb, steering under the other). Keys go
// through KeyboardControls (tilt, host keys) to the game's controls (platform/controls). Host actions (quit,
// inspector, full screen, screenshot, focus changes) are left for the host to read.
#include "platform/window/keyboard_controls.h"
#include "platform/window/window.h"

namespace rk {

class InputSystem;
class ControlRouter;

class DesktopInput final : public WindowEventSink {
 public:
  DesktopInput(InputSystem& input, ControlRouter& controls, int width, int height)
      : input_(input), controls_(controls), width_(width), height_(height) {}

  void OnQuit() override { quit = true; }
  void OnResized(int width, int height) override;
  void OnFocusChanged(bool focused) override {
    focus = focused;
    focusChanged = true;
  }
  void OnKey(std::string_view name, bool down, bool repeat, KeyMods mods) override;
  void OnMouseButton(int button, bool down, int x, int y) override;
  void OnMouseMove(int x, int y, int dx, int dy) override;
  void OnTouch(long long finger, bool down, float x, float y) override;
  void OnTouchMove(long long finger, float x, float y, float dx, float dy) override;

  // Set by the events; the host clears them once handled.
  bool quit = false;
  bool toggleInspector = false;
  bool toggleFullscreen = false;
  bool screenshot = false;
  bool resized = false;
  bool focusChanged = false;
  bool focus = true;  // the window has the focus (meaningful once focusChanged was set)
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  InputSystem& input_;
  ControlRouter& controls_;
  KeyboardControls keys_;
  int width_, height_;
  long long touch_ = -1;   // the finger that is the pointer, or -1
  long long second_ = -1;  // the finger that is the second finger, or -1
};

}  // namespace rk
