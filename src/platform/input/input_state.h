#pragma once
// The input of the current frame, shared by Input (the reader) and InputSystem (the writer).
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/input/input.h"
#include "platform/input/key_names.h"

namespace rk::input_detail {

// More pointer presses and releases than this in one frame are dropped (logged).
inline constexpr size_t kMaxFrameEvents = 32;

struct ButtonState {
  bool held = false;  // at the end of the frame's events
  bool down = false;  // pressed during this frame
  bool up = false;    // released during this frame
};

struct InputState {
  std::array<ButtonState, Input::kButtonCount> buttons{};
  std::array<ButtonState, kKeyCount> keys{};
  glm::vec2 position{0.0f};  // pixels, origin bottom-left
  glm::vec2 delta{0.0f};     // pixels moved this frame
  bool pointer_known = false;
  ButtonState second{};             // the second finger
  glm::vec2 second_position{0.0f};  // pixels, origin bottom-left
  glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
  std::array<PointerEvent, kMaxFrameEvents> events{};
  size_t event_count = 0;
  uint64_t applied_frame = 0;
};

InputState& state();

// Logs an unknown key or axis name the first time it is seen (a wrong name is a bug worth one line).
void ReportUnknownName(const char* what, std::string_view name);

}  // namespace rk::input_detail
