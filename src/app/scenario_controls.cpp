/*
 * Parses the words after "pad" into a checked command, and applies pad commands to the virtual
 * controller and second-finger commands to the input system. ParsePadWords settles names and
 * ranges, so RunPad hands control and value on without checking them again. RunPad opens the pads,
 * attaches the virtual one if needed, makes the change and then polls, in that order. A failure at
 * any step before the poll returns its text at once and skips the rest.
 */
#include "app/scenario_controls.h"

#include <charconv>
#include <cmath>

#include "app/game_app.h"
#include "platform/controls/control_actions.h"
#include "platform/input/input_system.h"
#include "platform/window/gamepads.h"

namespace rk::scenario {
namespace {

const char* const kUsage = "pad needs connect, disconnect, BUTTON down|up or AXIS VALUE";

// The whole string must be used up: "0.5x" stops at the x and is refused, as is an empty string.
// from_chars also reads "inf" and "nan", hence the isfinite test.
std::optional<double> Number(const std::string& s) {
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::variant<PadCommand, std::string> ParsePadWords(const std::vector<std::string>& words) {
  if (words.empty()) return std::string(kUsage);
  const std::string& what = words[0];
  if (what == "connect" || what == "disconnect") {
    if (words.size() != 1) return "pad " + what + " takes nothing more";
    PadCommand c;
    c.kind = what == "connect" ? PadCommand::Kind::Connect : PadCommand::Kind::Disconnect;
    return c;
  }
  if (IsPadButton(what)) {
    if (words.size() != 2 || (words[1] != "down" && words[1] != "up"))
      return "pad " + what + " needs down or up";
    PadCommand c;
    c.kind = PadCommand::Kind::Button;
    c.control = what;
    c.down = words[1] == "down";
    return c;
  }
  if (IsPadAxis(what)) {
    const bool trigger = what == "lefttrigger" || what == "righttrigger";
    const std::string range = trigger ? "0..1" : "-1..1";
    const std::optional<double> v = words.size() == 2 ? Number(words[1]) : std::nullopt;
    // An empty v stands for a wrong word count as well as a bad number, and is tested first so
    // that *v is read only when set. Both ends are allowed: -0.5 passes for leftx but not for
    // lefttrigger, and 1 passes for both.
    if (!v || *v > 1.0 || *v < (trigger ? 0.0 : -1.0)) return "pad " + what + " needs a value in " + range;
    PadCommand c;
    c.kind = PadCommand::Kind::Axis;
    c.control = what;
    c.value = *v;
    return c;
  }
  return "pad: unknown button or axis '" + what + "' (" + kUsage + ")";
}

std::string RunPad(GameApp& app, const PadCommand& command) {
  std::string error;
  Gamepads* pads = app.OpenPads(&error);
  if (!pads) return error;
  // Disconnect is left out on purpose of the automatic attach: with no pad present it must reach
  // its own error below, not plug one in and pull it out again.
  const bool needs_pad = command.kind == PadCommand::Kind::Button || command.kind == PadCommand::Kind::Axis;
  if (command.kind == PadCommand::Kind::Connect || (needs_pad && !pads->virtualAttached()))
    if (!pads->AttachVirtual(&error)) return error;
  switch (command.kind) {
    case PadCommand::Kind::Connect:
      break;
    case PadCommand::Kind::Disconnect:
      if (!pads->DetachVirtual()) return "pad disconnect: no virtual pad is connected";
      break;
    case PadCommand::Kind::Button:
      if (!pads->SetVirtualButton(command.control, command.down))
        return "pad " + command.control + ": the virtual pad refused it";
      break;
    case PadCommand::Kind::Axis:
      if (!pads->SetVirtualAxis(command.control, static_cast<float>(command.value)))
        return "pad " + command.control + ": the virtual pad refused it";
      break;
  }
  // Read at once, as the next frame would: a press undone on the next line still reaches the game.
  app.PollPads();
  return {};
}

void RunSecondFinger(GameApp& app, const SecondFinger& command) {
  InputSystem& in = app.input();
  switch (command.kind) {
    case SecondFinger::Kind::Press:
      in.SecondFingerDownNormalized(command.x, command.y);
      break;
    case SecondFinger::Kind::Move:
      in.SecondFingerMoveNormalized(command.x, command.y);
      break;
    case SecondFinger::Kind::Release:
      in.SecondFingerUp();
      break;
  }
}

}  // namespace rk::scenario
