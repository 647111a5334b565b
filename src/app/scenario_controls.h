// The scenario commands of the player's controls beyond the pointer and keys:
//   press2 X Y / move2 X Y / release2    a second finger on the screen (normalised, origin top-left), as
//                                        the career's gas under one thumb while the other steers
//   pad connect | disconnect             plug a virtual game controller in, or pull it out (hot-plug)
//   pad BUTTON down|up                   a pad button: a b x y back guide start leftstick rightstick
//                                        leftshoulder rightshoulder dpup dpdown dpleft dpright
//   pad AXIS VALUE                       a pad axis: leftx lefty rightx righty (-1..1, y down is +),
//                                        lefttrigger righttrigger (0..1)
// The pad is a virtual controller attached through SDL's game controller API, read the way a real pad is;
// `pad BUTTON`/`pad AXIS` plug it in first when none is.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rk {
class GameApp;
}

namespace rk::scenario {

struct SecondFinger {
  enum class Kind { Press, Move, Release };
  Kind kind = Kind::Press;
  double x = 0.0, y = 0.0;
  bool operator==(const SecondFinger&) const = default;
};

struct PadCommand {
  enum class Kind { Connect, Disconnect, Button, Axis };
  Kind kind = Kind::Connect;
  std::string control;  // the button or axis
  bool down = true;     // a button's state
  double value = 0.0;   // an axis's value
  bool operator==(const PadCommand&) const = default;
};

// The words after "pad": the command, or what is wrong with them.
std::variant<PadCommand, std::string> ParsePadWords(const std::vector<std::string>& words);

// Empty when it ran; else the problem (SDL refused the virtual pad, no pad to pull out).
std::string RunPad(GameApp& app, const PadCommand& command);
void RunSecondFinger(GameApp& app, const SecondFinger& command);

}  // namespace rk::scenario
