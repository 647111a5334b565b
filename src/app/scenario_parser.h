// Scenario language of the headless runner: one command a line, `#` comments, blank lines ignored.
// The parser is pure text-to-commands; the runner executes the commands against the game.
// Help() lists every command with its meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/scenario_ads.h"
#include "app/scenario_controls.h"

namespace rk::scenario {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// A value written in a scenario: true/false, an integer, a number with a dot or exponent, or a
// double-quoted string.
using Literal = std::variant<bool, int, double, std::string>;

// Run frames for this many seconds (>= 0); game time advances by the time scale.
struct Wait {
  double seconds = 0.0;
  bool operator==(const Wait&) const = default;
};

// Run this many frames (>= 0).
struct Frames {
  int64_t count = 0;
  bool operator==(const Frames&) const = default;
};

// A path to an object, a component or a value, one part a step. The first part is a registered type (its
// static, or its first active instance) or the name of an object (active or not); each later part is a
// field, a component type on an object, or one of the object's own values (position, rotation, active,
// ...), optionally followed by list indices written into the part: "candidates[2]".
using Path = std::vector<std::string>;

// Invoke a registered operation on what `target` names (a type's first active instance, or a component on
// a named object; a static operation needs only the type). An argument written as a bare name or a path
// (`call ObjectPool.addToStorage Tree "1 0"`) names an object for a parameter that takes one: `objects`
// then holds, per argument, that path (empty for a value), and `args` the path's text.
struct Call {
  Path target;
  std::string operation;
  std::vector<Literal> args;
  std::vector<Path> objects;  // empty when every argument is a value
  bool operator==(const Call&) const = default;
};

// Press and release the pointer on the named object.
struct Click {
  std::string object;
  bool operator==(const Click&) const = default;
};

// Pointer at (x, y) in normalised screen coordinates, each in [0, 1], origin top-left.
struct Pointer {
  enum class Kind { Tap, Press, Move };
  Kind kind = Kind::Tap;
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Pointer&) const = default;
};

struct Release {
  bool operator==(const Release&) const = default;
};

struct Key {
  std::string name;
  bool down = true;
  bool operator==(const Key&) const = default;
};

// Write one progress-store value. `value` holds an int for Int, a double for Float, a string for String.
struct SetStore {
  enum class ValueType { Int, Float, String };
  std::string key;
  ValueType type = ValueType::Int;
  Literal value;
  bool operator==(const SetStore&) const = default;
};

// Assign the field at the end of `path`.
struct SetField {
  Path path;
  Literal value;
  bool operator==(const SetField&) const = default;
};

struct DeleteStore {
  std::string key;
  bool operator==(const DeleteStore&) const = default;
};

struct ClearStore {
  bool operator==(const ClearStore&) const = default;
};

struct Online {
  bool online = true;
  bool operator==(const Online&) const = default;
};

// Move the wall clock by this many hours (negative goes back).
struct Clock {
  double hours = 0.0;
  bool operator==(const Clock&) const = default;
};

struct ExpectStore {
  std::string key;
  CompareOp op = CompareOp::Eq;
  Literal value;
  bool operator==(const ExpectStore&) const = default;
};

struct ExpectStorePresence {
  std::string key;
  bool present = true;
  bool operator==(const ExpectStorePresence&) const = default;
};

// Check the value at the end of `path` (`.active`, `.text`, `.position.x`, `field[2]`, ...).
struct ExpectField {
  Path path;
  CompareOp op = CompareOp::Eq;
  Literal value;
  bool operator==(const ExpectField&) const = default;
};

// A scene by build index or by name.
struct ExpectScene {
  std::variant<int, std::string> scene;
  bool operator==(const ExpectScene&) const = default;
};

// Text the log must show: the rest of the line, or the contents of one string that fills it.
struct ExpectLog {
  std::string text;
  bool operator==(const ExpectLog&) const = default;
};

struct ExpectEvent {
  std::string name;
  bool operator==(const ExpectEvent&) const = default;
};

// `expect sound CUE` (heard at least once), `expect sound CUE count N` (heard exactly N times so far),
// `expect no sound CUE` (never heard so far).
struct ExpectSound {
  std::string cue;
  std::optional<int> count;
  bool operator==(const ExpectSound&) const = default;
};

// An address the device layer was asked to open, accepted or not.
struct ExpectOpened {
  std::string address;
  bool operator==(const ExpectOpened&) const = default;
};

// The number of vibrations asked for so far.
struct ExpectVibrated {
  int count = 0;
  bool operator==(const ExpectVibrated&) const = default;
};

// Place a copy of a registered object template at a world position.
struct Spawn {
  std::string templ;
  double x = 0.0, y = 0.0, z = 0.0;
  bool operator==(const Spawn&) const = default;
};

// Press (`hold NAME`) or lift (`release NAME`) an on-screen hold button by its object's name, as a finger
// of its own would: several can be held at once, independently of the pointer.
struct Hold {
  std::string object;
  bool down = true;
  bool operator==(const Hold&) const = default;
};

// What the device reports: `device api N`, `device model "TEXT"`, `device memory MB`.
struct DeviceSetting {
  enum class Kind { Api, Model, Memory };
  Kind kind = Kind::Api;
  int number = 0;    // API level or megabytes
  std::string text;  // model
  bool operator==(const DeviceSetting&) const = default;
};

struct Dump {
  std::string file;  // Empty: standard output.
  bool operator==(const Dump&) const = default;
};

// Quit the app and start it again on the same data directory.
struct Restart {
  bool operator==(const Restart&) const = default;
};

struct Quit {
  bool operator==(const Quit&) const = default;
};

// The window gains or loses the focus (or is minimised). Losing it pauses a run as the pause button would.
struct Focus {
  bool focused = true;
  bool operator==(const Focus&) const = default;
};

using Command =
    std::variant<Wait, Frames, Call, Click, Pointer, Release, Key, SetStore, SetField, DeleteStore,
                 ClearStore, Online, Clock, ExpectStore, ExpectStorePresence, ExpectField, ExpectScene,
                 ExpectLog, ExpectEvent, ExpectSound, ExpectOpened, ExpectVibrated, Spawn, Hold,
                 DeviceSetting, AdsCommand, ExpectAd, Dump, Restart, Quit, Focus, SecondFinger, PadCommand>;

struct Line {
  int number = 0;    // 1-based line in the file.
  std::string text;  // The command as written, without its comment and surrounding blanks.
  Command command;
};

struct ParseError {
  int line = 0;         // 1-based.
  std::string message;  // Names the problem, e.g. "unknown command 'wiat'".
};

struct Script {
  std::vector<Line> lines;
};

// Text as a message may show it: bytes below 0x20 and 0x7F written as \xNN, \t and \r as themselves.
std::string Printable(std::string_view text);

// The whole script, or the first malformed line. Accepts \n or \r\n line ends and a leading UTF-8 BOM.
std::variant<Script, ParseError> Parse(std::string_view text);

// "==", "!=", "<", "<=", ">", ">=".
std::string ToString(CompareOp op);

// The literal as it would be written in a scenario: true, 12, 1.5, "a \"quoted\" text".
// Doubles always carry a dot or an exponent, so the text parses back to the same type.
std::string LiteralToString(const Literal& value);

// actual OP expected. Numbers compare as numbers (int against double is fine); two ints compare exactly,
// otherwise values within max(1e-4, 1e-6 * magnitude) count as equal, so a 32-bit float read back from
// the game still matches the literal; an infinite value compares exactly (it equals only the same
// infinity), and NaN is unequal to everything. Strings compare with strings (byte order), bools with bools
// (false < true). Any other pairing returns false and sets *mismatch; *mismatch is cleared otherwise.
bool Compare(const Literal& actual, CompareOp op, const Literal& expected, bool* mismatch = nullptr);

// The commands, one line each with a short meaning, for --help.
std::string Help();

}  // namespace rk::scenario
