#pragma once
// The pads, through SDL's game controller API: every joystick SDL's mapping database (its own, plus
// SDL_GAMECONTROLLERCONFIG and a "gamecontrollerdb.txt" in the data directory when there is one) knows as
// a game controller is opened when it appears and closed when it goes (hot-plug, with the short notice of
// Gamepad). Poll reads each pad's buttons and axes and hands the changes to the ControlRouter, so a pad
// feeds the game exactly what the keys and the touch controls feed.
//
// Works without a window (SDL's joystick subsystem only). Tests and scenarios attach a virtual pad, whose
// buttons and axes they set; a set followed by Poll reaches the router even when it is undone before the
// next frame. No SDL type leaves this file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rk {

class ControlRouter;

class Gamepads {
 public:
  // Null, with the reason, when SDL's game controller subsystem cannot start.
  static std::unique_ptr<Gamepads> Open(const std::filesystem::path& data_dir, std::string* error);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens pads that appeared, closes those that went, and feeds the changes of buttons and axes to the
  // router (a pad unplugged mid-press releases what it held).
  void Poll(ControlRouter& router);
  int count() const;

  // A virtual pad ("Virtual Controller"), as a player plugging one in; false, with the reason, when SDL
  // refuses. Only one virtual pad is attached at a time.
  bool AttachVirtual(std::string* error);
  bool DetachVirtual();
  bool virtualAttached() const;
  // Sets a button of the virtual pad (its name as control_actions.h spells it); false for an unknown name
  // or when no virtual pad is attached.
  bool SetVirtualButton(std::string_view button, bool down);
  // Sets an axis of the virtual pad: sticks -1..1, triggers 0..1.
  bool SetVirtualAxis(std::string_view axis, float value);

 private:
  struct Impl;
  explicit Gamepads(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rk
