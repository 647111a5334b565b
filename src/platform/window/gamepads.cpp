/*
 * Turns the state of SDL game controllers into button and axis changes for the router. A Poll
 * refreshes SDL, drops pads that were unplugged, opens those that appeared, then compares the open
 * pads with the state remembered from the Poll before, so unchanged buttons and axes are not sent
 * again. The virtual pad is written through SDL's joystick API and read back by Poll like a
 * physical one, which means a value set on it reaches the router at the next Poll and not before.
 */
#include "platform/window/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/controls/control_router.h"
#include "platform/controls/gamepad_status.h"
#include "platform/core/log.h"

namespace rk {
namespace {

constexpr float kAxisScale = 32767.0f;

// An open controller with the values last seen by Poll. They start released and centred, so a
// button already held when the pad appears is reported as a press in that same Poll.
struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  std::string name;
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

// The raw range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings it back to
// -1.
float AxisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / kAxisScale, -1.0f, 1.0f);
}

}  // namespace

struct Gamepads::Impl {
  std::vector<Pad> pads;
  int virtual_index = -1;  // device index of the attached virtual pad, or -1
  SDL_Joystick* virtual_stick = nullptr;
  // Handles are closed before the virtual device is detached, and the subsystem goes last because
  // the calls above it still need it.
  ~Impl() {
    for (Pad& p : pads) SDL_GameControllerClose(p.controller);
    if (virtual_stick) SDL_JoystickClose(virtual_stick);
    if (virtual_index >= 0) SDL_JoystickDetachVirtual(virtual_index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

Gamepads::Gamepads(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Gamepads::~Gamepads() = default;

std::unique_ptr<Gamepads> Gamepads::Open(const std::filesystem::path& data_dir, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    *error = std::string("SDL game controllers: ") + SDL_GetError();
    return nullptr;
  }
  // Events are read by polling the pads' state: the window's event loop may drain SDL's queue.
  SDL_GameControllerEventState(SDL_IGNORE);
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  const std::filesystem::path db = data_dir / "gamecontrollerdb.txt";
  if (!data_dir.empty() && std::filesystem::is_regular_file(db, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(db.c_str());
    if (added < 0)
      log::warn("pads: " + db.string() + ": " + SDL_GetError());
    else
      log::info("pads: " + std::to_string(added) + " mappings from " + db.string());
  }
  // Impl is created only once the subsystem is running, since its destructor shuts that subsystem
  // down. The plain new is needed because make_unique cannot reach the private constructor.
  return std::unique_ptr<Gamepads>(new Gamepads(std::make_unique<Impl>()));
}

int Gamepads::count() const { return static_cast<int>(impl_->pads.size()); }

void Gamepads::Poll(ControlRouter& router) {
  Impl& s = *impl_;
  SDL_GameControllerUpdate();
  // Pads that went: what they held is released.
  for (auto it = s.pads.begin(); it != s.pads.end();) {
    if (SDL_GameControllerGetAttached(it->controller)) {
      ++it;
      continue;
    }
    // A detached pad can no longer be read, so the releases come from the remembered state.
    // Buttons are released only if they were held; the axes are all set to 0.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (it->buttons[static_cast<size_t>(b)])
        router.PadControl(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)),
                          false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
      router.PadAxis(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)), 0.0f);
    Gamepad::OnDisconnected(it->name);
    SDL_GameControllerClose(it->controller);
    // erase returns the pad after the removed one, so this branch must not advance the iterator as
    // well.
    it = s.pads.erase(it);
  }
  // Pads that came.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Device indices shift as pads come and go, while an instance id stays with its device for as
    // long as it is connected. That makes the id the right key for spotting pads that are already
    // open.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (std::any_of(s.pads.begin(), s.pads.end(), [id](const Pad& p) { return p.id == id; })) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) {
      log::warn(std::string("pads: cannot open pad ") + std::to_string(i) + ": " + SDL_GetError());
      // The pad is not stored, so the next Poll tries to open it again.
      continue;
    }
    Pad pad;
    pad.controller = c;
    pad.id = id;
    const char* name = SDL_GameControllerName(c);
    pad.name = name ? name : "pad";
    Gamepad::OnConnected(pad.name);
    s.pads.push_back(std::move(pad));
  }
  // What changed on each pad.
  for (Pad& p : s.pads) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const auto button = static_cast<SDL_GameControllerButton>(b);
      const bool down = SDL_GameControllerGetButton(p.controller, button) != 0;
      bool& was = p.buttons[static_cast<size_t>(b)];
      if (down == was) continue;
      was = down;
      if (const char* n = SDL_GameControllerGetStringForButton(button)) router.PadControl(n, down);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      const auto axis = static_cast<SDL_GameControllerAxis>(a);
      const float v = AxisValue(p.controller, axis);
      float& was = p.axes[static_cast<size_t>(a)];
      // Exact comparison works here because the same raw integer gives the same float each time.
      if (v == was) continue;
      was = v;
      if (const char* n = SDL_GameControllerGetStringForAxis(axis)) router.PadAxis(n, v);
    }
  }
  Gamepad::Tick();
}

bool Gamepads::AttachVirtual(std::string* error) {
  Impl& s = *impl_;
  // Attaching twice succeeds and keeps the existing pad.
  if (s.virtual_index >= 0) return true;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    *error = std::string("SDL virtual pad: ") + SDL_GetError();
    return false;
  }
  s.virtual_stick = SDL_JoystickOpen(index);
  if (!s.virtual_stick) {
    *error = std::string("SDL virtual pad: ") + SDL_GetError();
    // Undoes the attach so that a failed open leaves no device behind. The index is stored only
    // after this point, so a stored index comes with an open stick.
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  s.virtual_index = index;
  // A virtual pad's axes start at the middle of their range, which a trigger reads as half pressed.
  SDL_JoystickSetVirtualAxis(s.virtual_stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(s.virtual_stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  return true;
}

// Does not touch the router. The next Poll finds the pad gone and releases what it held.
bool Gamepads::DetachVirtual() {
  Impl& s = *impl_;
  if (s.virtual_index < 0) return false;
  SDL_JoystickClose(s.virtual_stick);
  s.virtual_stick = nullptr;
  SDL_JoystickDetachVirtual(s.virtual_index);
  s.virtual_index = -1;
  return true;
}

bool Gamepads::virtualAttached() const { return impl_->virtual_index >= 0; }

bool Gamepads::SetVirtualButton(std::string_view button, bool down) {
  if (!impl_->virtual_stick) return false;
  // SDL wants a null-terminated string, which a string_view does not promise, hence the copy.
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(button).c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
  return SDL_JoystickSetVirtualButton(impl_->virtual_stick, b, down ? 1 : 0) == 0;
}

bool Gamepads::SetVirtualAxis(std::string_view axis, float value) {
  // NaN would pass through the clamps, and lround has no defined result for it.
  if (!impl_->virtual_stick || !std::isfinite(value)) return false;
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(std::string(axis).c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
  // A trigger's raw axis spans the whole range (released at the minimum); a stick's is centred.
  const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  const float v = trigger ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
  // Trigger: 0 gives -32768 and 1 gives 32767. Stick: -1 gives -32767, 0 gives 0 and 1 gives
  // 32767.
  const long raw = trigger ? std::lround(v * 65535.0f - 32768.0f) : std::lround(v * kAxisScale);
  return SDL_JoystickSetVirtualAxis(impl_->virtual_stick, a,
                                    static_cast<Sint16>(std::clamp(raw, -32768L, 32767L))) == 0;
}

}  // namespace rk
