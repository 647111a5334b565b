#pragma once
// What the game knows of the connected pads, for the on-screen notice and for scenarios: the number
// connected, the name of the last one plugged in, and the short notice a hot-plug shows ("Controller
// connected: NAME", "Controller disconnected: NAME") for `noticeSeconds` of real time.
// Registered names: `Gamepad.connected`, `Gamepad.lastName`, `Gamepad.notice`, `Gamepad.noticeSeconds`.
#include <string>

#include "platform/core/component.h"

namespace rk {

class Gamepad : public Component {
 public:
  static inline int connected = 0;
  static inline std::string lastName;
  // The notice on screen now; empty when none is.
  static inline std::string notice;
  static inline float noticeSeconds = 3.0f;  // real seconds a notice stays

  static void OnConnected(const std::string& name);
  static void OnDisconnected(const std::string& name);
  // Clears the notice once its time is up (called once a frame by the host's pad polling).
  static void Tick();
  static void Reset();

 private:
  static void Show(std::string text);
  static inline float notice_until_ = 0.0f;
};

}  // namespace rk
