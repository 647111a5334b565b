#pragma once
// What game code reads of the player's input, as it stands for the current frame: the pointer (mouse or
// primary touch), named keys, axes and the device tilt. The host feeds events through InputSystem, which
// applies them at the start of each frame (the input phase); nothing here changes during the frame.
//
// Pointer positions are in pixels of the screen (Screen::width x Screen::height). mousePosition() has its
// origin at the bottom-left corner with y up; mousePositionTopLeft() has it at the top-left corner with
// y down, as the hosts and scenarios give it. After a release the last position stays where it was.
#include <glm/vec3.hpp>
#include <span>
#include <string_view>

namespace rk {

// One pointer event of the current frame, in the order the host gave them (the UI replays them).
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  int button = 0;            // 0 primary, 1 secondary, 2 middle
  float x = 0.0f, y = 0.0f;  // pixels, origin bottom-left
  int finger = 0;            // 0 the pointer (mouse or first touch), 1 a second finger on the screen
};

class Input {
 public:
  static constexpr int kButtonCount = 3;

  // Pressed during this frame / held during this frame / released during this frame. A press counts as
  // held in the frame of the press, so a press and a release within one frame read Down, held and Up.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);

  static glm::vec3 mousePosition();         // pixels, origin bottom-left, y up; z is 0
  static glm::vec3 mousePositionTopLeft();  // pixels, origin top-left, y down; z is 0
  // False until the host has reported the pointer once.
  static bool mousePresent();

  // "Mouse X" / "Mouse Y": this frame's pointer movement in pixels × mouseSensitivity (y up). Movement
  // counts from moves and releases; the jump to where a new touch lands does not.
  // "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys and a/d, w/s.
  // Unknown names read 0 (logged once per name).
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
  static inline float mouseSensitivity = 0.1f;  // axis units per pixel

  // Keys by name (see key_names.h). Down and Up are true for exactly one frame; unknown names read false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  // A second finger on the screen (touch only; the mouse is the pointer): held during this frame, and
  // where it is (pixels, origin bottom-left). Its presses and releases are frame events with finger 1;
  // it never moves the pointer nor counts as a pointer button.
  static bool secondFingerHeld();
  static glm::vec3 secondFingerPosition();
  // Fingers on the screen: the pointer's primary button and the second finger.
  static int touchCount();

  // Device tilt as an acceleration in g: x runs -1 (tilted left) .. 1 (tilted right).
  static glm::vec3 acceleration();

  // The pointer events of this frame, oldest first (moves between presses are merged).
  static std::span<const PointerEvent> frameEvents();
  // The frame (Time::frameCount) whose events are applied; 0 before the first.
  static uint64_t appliedFrame();

  // Back to no input at all (a new run, a test).
  static void Reset();
};

}  // namespace rk
