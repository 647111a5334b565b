/*
 * Answers input queries from one shared InputState. The getters look up a button or key entry, or
 * read a field directly, and leave the state unchanged; Reset replaces it whole. Bad button
 * numbers and unknown names become a null entry, which the getters read as false. Unknown key and
 * axis names are also logged once each.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/input/input_state.h"

namespace rk {
namespace {
// A new app run starts with nothing held and no events queued.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Input::Reset(); });
}  // namespace
namespace input_detail {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
InputState& state() {
  static InputState s;
  return s;
}

// The list keeps the what pointer itself, so it must outlive the run, as a string literal does;
// the name is copied.
void ReportUnknownName(const char* what, std::string_view name) {
  // Compared without building a string: game code may ask for the same wrong name every frame.
  static std::vector<std::pair<const char*, std::string>> reported;
  for (const auto& [w, n] : reported)
    if (std::string_view(w) == what && n == name) return;
  reported.emplace_back(what, std::string(name));
  log::warn(std::string("input: unknown ") + what + " \"" + std::string(name) + "\"");
}

}  // namespace input_detail

namespace {

using input_detail::state;

const input_detail::ButtonState* Button(int button) {
  if (button < 0 || button >= Input::kButtonCount) return nullptr;
  return &state().buttons[static_cast<size_t>(button)];
}

const input_detail::ButtonState* Key(std::string_view name) {
  const std::optional<int> index = KeyIndex(name);
  if (!index) {
    input_detail::ReportUnknownName("key", name);
    return nullptr;
  }
  return &state().keys[static_cast<size_t>(*index)];
}

// Either key of a pair is enough and both count once, while opposite directions cancel: "left"
// with "a" gives -1, "left" with "d" gives 0.
float KeyPair(const char* negative, const char* negative_alt, const char* positive,
              const char* positive_alt) {
  float v = 0.0f;
  if (Input::GetKey(negative) || Input::GetKey(negative_alt)) v -= 1.0f;
  if (Input::GetKey(positive) || Input::GetKey(positive_alt)) v += 1.0f;
  return v;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const auto* b = Button(button);
  return b && b->down;
}

bool Input::GetMouseButton(int button) {
  const auto* b = Button(button);
  return b && (b->held || b->down);
}

bool Input::GetMouseButtonUp(int button) {
  const auto* b = Button(button);
  return b && b->up;
}

glm::vec3 Input::mousePosition() { return {state().position.x, state().position.y, 0.0f}; }

glm::vec3 Input::mousePositionTopLeft() {
  // Flips y about the screen height: at height 1080, a stored y of 200 becomes 880.
  return {state().position.x, static_cast<float>(Screen::height) - state().position.y, 0.0f};
}

bool Input::mousePresent() { return state().pointer_known; }

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X") return state().delta.x * mouseSensitivity;
  if (name == "Mouse Y") return state().delta.y * mouseSensitivity;
  if (name == "Horizontal") return KeyPair("left", "a", "right", "d");
  if (name == "Vertical") return KeyPair("down", "s", "up", "w");
  input_detail::ReportUnknownName("axis", name);
  return 0.0f;
}

bool Input::GetKey(std::string_view name) {
  const auto* k = Key(name);
  return k && (k->held || k->down);
}

bool Input::GetKeyDown(std::string_view name) {
  const auto* k = Key(name);
  return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) {
  const auto* k = Key(name);
  return k && k->up;
}

// Mouse buttons count as well as keys; the second finger does not.
bool Input::anyKey() {
  for (const auto& k : state().keys)
    if (k.held || k.down) return true;
  for (const auto& b : state().buttons)
    if (b.held || b.down) return true;
  return false;
}

bool Input::anyKeyDown() {
  for (const auto& k : state().keys)
    if (k.down) return true;
  for (const auto& b : state().buttons)
    if (b.down) return true;
  return false;
}

glm::vec3 Input::acceleration() { return state().acceleration; }

bool Input::secondFingerHeld() { return state().second.held; }
glm::vec3 Input::secondFingerPosition() { return {state().second_position, 0.0f}; }
// The secondary and middle buttons add nothing, so the result runs from 0 to 2.
int Input::touchCount() { return (state().buttons[0].held ? 1 : 0) + (state().second.held ? 1 : 0); }

// The span points into the shared state and is not a copy, so it should not be kept beyond the
// frame.
std::span<const PointerEvent> Input::frameEvents() { return {state().events.data(), state().event_count}; }

uint64_t Input::appliedFrame() { return state().applied_frame; }

void Input::Reset() {
  state() = input_detail::InputState{};
  // The sensitivity lives outside InputState and needs its own reset; keep the value equal to the
  // default in the class.
  mouseSensitivity = 0.1f;
}

}  // namespace rk
