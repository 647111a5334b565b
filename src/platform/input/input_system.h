#pragma once
// The host's side of input: the host queues the events it receives (window events, scripted scenario
// input) at any time between frames, and the engine's input phase (BeginFrame) applies them for the frame.
// Press and release flags then hold for exactly that frame, even when both arrived before one frame.
//
// Positions are given in pixels with the origin at the top-left corner and y down (SDL and scenarios);
// the normalised forms take 0..1 of the screen, also from the top-left. Install this system before the
// UI system, so that the UI sees this frame's events.
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input.h"

namespace rk {

class InputSystem : public EngineSystem {
 public:
  InputSystem();

  void PointerDown(float x, float y, int button = 0);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y, int button = 0);
  // Releases at the last reported position.
  void PointerUp(int button = 0);
  void PointerDownNormalized(double nx, double ny, int button = 0);
  void PointerMoveNormalized(double nx, double ny);
  void PointerUpNormalized(double nx, double ny, int button = 0);
  // A second finger (pixels, or normalised 0..1; top-left origin); the up lifts it where it last was.
  void SecondFingerDown(float x, float y);
  void SecondFingerMove(float x, float y);
  void SecondFingerUp();
  void SecondFingerDownNormalized(double nx, double ny);
  void SecondFingerMoveNormalized(double nx, double ny);
  // Unknown key names are ignored (logged once).
  void KeyDown(std::string_view name);
  void KeyUp(std::string_view name);
  // Acceleration x in g, clamped to -1..1 (the device's tilt).
  void SetTilt(float x);

  // Drops everything queued and held (a lost window focus releases every key and button).
  void ReleaseAll();

  // Input phase: clears last frame's edges, then applies the queued events in order.
  void BeginFrame() override;

 private:
  struct Event {
    enum class Kind {
      PointerDown,
      PointerMove,
      PointerUp,
      PointerUpHere,
      KeyDown,
      KeyUp,
      Tilt,
      ReleaseAll,
      SecondDown,
      SecondMove,
      SecondUp
    };
    Kind kind;
    int code = 0;  // button or key index
    float x = 0.0f, y = 0.0f;
  };
  void Apply(const Event& e);
  void AddFrameEvent(PointerEvent::Kind kind, int button, int finger = 0);

  std::vector<Event> queue_;
  std::vector<Event> applying_;
};

}  // namespace rk
