/*
 * Feeds script text to Parse, which gives back either a Script of numbered commands or a
 * ParseError with a line and a message, and checks both outcomes against tables of cases. One
 * table holds lines that must parse and the exact command each becomes, another holds scripts that
 * must be refused and the exact message. The remaining tests cover line numbering, printing
 * literals and operators and reading them back, comparing two literals, and the help text. No game
 * is started and the tests share no state, so their order does not matter.
 */
#include "app/scenario_parser.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace rk::scenario {
namespace {

using std::string;
using Strings = std::vector<string>;

// The one command of a single-line script, or a failure naming the error.
Command ParseOne(const string& text) {
  auto result = Parse(text);
  // get_if gives null when the result holds the other alternative, so this branch is taken just
  // for a refused script.
  if (const ParseError* error = std::get_if<ParseError>(&result)) {
    // ADD_FAILURE records the failure and carries on. An ASSERT macro would not compile here,
    // because it expands to a return without a value and this function has to return a Command.
    ADD_FAILURE() << "'" << text << "' failed: " << error->message;
    // Quit{} only fills the return value. The test has already failed by now, so even the "quit"
    // case, whose expected command equals this filler, cannot pass by accident.
    return Quit{};
  }
  const Script& script = std::get<Script>(result);
  // Checked before lines[0] is read: a blank or comment-only text parses to zero commands, and
  // indexing an empty vector is undefined behaviour.
  if (script.lines.size() != 1) {
    ADD_FAILURE() << "'" << text << "' gave " << script.lines.size() << " commands";
    return Quit{};
  }
  // Returned by value, because script refers into the local result, which is destroyed when this
  // function ends.
  return script.lines[0].command;
}

// An accepted line and the command it must become. The text may carry blanks, a comment or a
// carriage return, but it must hold exactly one command, since ParseOne fails on any other count.
struct GoodCase {
  string text;
  // Equality needs the same kind of command and the same fields, so a wait of 0 seconds is not
  // equal to a run of 0 frames.
  Command expected;
};

// The spelling of a call argument decides its type: in the Garage.Select case 3 is an int, -1.5 a
// double, true a bool and "red car" a string. Where the command fixes the type, the spelling gives
// way, so both "wait 2" and "set store volume float 2" yield 2.0. Quotes can also change the
// meaning: "expect scene 3" is an index, but a quoted "2" is a scene name. Expected texts are
// wrapped in string(...) because a bare C++ literal is a char pointer, which can convert to bool
// before it becomes a std::string.
TEST(ScenarioParser, ParsesEveryCommand) {
  using Kind = Pointer::Kind;
  using Type = SetStore::ValueType;
  // An unquoted # starts a comment even inside a word, so click Button#1 clicks Button, while the
  // quoted "Button #1" stays whole. The last part of a call path is the operation: Shop.Buy.Now is
  // the path Shop, Buy and the operation Now. The last field of Call runs parallel to the
  // arguments, with an empty path for a plain value, and is wholly empty when no argument names an
  // object. In the Pool.Park case the 2 has an empty path and the next argument has CarSpawner,
  // candidates[1], the index staying with its part.
  const GoodCase cases[] = {
      {"wait 2", Wait{2.0}},
      {"wait 0.25", Wait{0.25}},
      {"wait 0", Wait{0.0}},
      {"wait +1.5e1", Wait{15.0}},
      {"wait .5", Wait{0.5}},
      {"frames 0", Frames{0}},
      {"frames 120", Frames{120}},
      {"call Shop.Buy", Call{Strings{"Shop"}, "Buy", {}, {}}},
      {"call Garage.Select 3 -1.5 true \"red car\" false",
       Call{Strings{"Garage"}, "Select", {3, -1.5, true, string("red car"), false}, {}}},
      // Bare names and paths name objects; values around them stay values.
      {"call ObjectPool.addToStorage Truck \"11\"",
       Call{Strings{"ObjectPool"}, "addToStorage", {string("Truck"), string("11")}, {Strings{"Truck"}, {}}}},
      {"call Pool.Park 2 CarSpawner.candidates[1] \"Road manager\".RoodPooling",
       Call{Strings{"Pool"},
            "Park",
            {2, string("CarSpawner.candidates[1]"), string("\"Road manager\".RoodPooling")},
            {{}, Strings{"CarSpawner", "candidates[1]"}, Strings{"Road manager", "RoodPooling"}}}},
      {"click PlayButton", Click{"PlayButton"}},
      {"click \"Play Button\"", Click{"Play Button"}},
      {"click Button#1", Click{"Button"}},
      {"click \"Button #1\"", Click{"Button #1"}},
      {"tap 0.5 0.25", Pointer{Kind::Tap, 0.5, 0.25}},
      {"tap 0 1", Pointer{Kind::Tap, 0.0, 1.0}},
      {"press 1 0", Pointer{Kind::Press, 1.0, 0.0}},
      {"move 0.75 .5", Pointer{Kind::Move, 0.75, 0.5}},
      {"release", Release{}},
      {"key Left down", Key{"Left", true}},
      {"key space up", Key{"space", false}},
      {"set store coins int 250", SetStore{"coins", Type::Int, 250}},
      {"set store coins int -3", SetStore{"coins", Type::Int, -3}},
      {"set store volume float 0.5", SetStore{"volume", Type::Float, 0.5}},
      {"set store volume float 2", SetStore{"volume", Type::Float, 2.0}},
      {"set store name string \"Ravi\"", SetStore{"name", Type::String, string("Ravi")}},
      {"set store name string \"\"", SetStore{"name", Type::String, string()}},
      {R"(set store "best \"lap\" time" float 61.5)", SetStore{"best \"lap\" time", Type::Float, 61.5}},
      {R"(set store path string "C:\\save")", SetStore{"path", Type::String, string("C:\\save")}},
      {"set Player.speed 12.5", SetField{Strings{"Player", "speed"}, 12.5}},
      {"set Settings.muted true", SetField{Strings{"Settings", "muted"}, true}},
      {"set Hud.label.text \"Go\"", SetField{Strings{"Hud", "label", "text"}, string("Go")}},
      {"delete store coins", DeleteStore{"coins"}},
      {"delete store \"my key\"", DeleteStore{"my key"}},
      {"clear store", ClearStore{}},
      {"online false", Online{false}},
      {"online true", Online{true}},
      {"clock +24", Clock{24.0}},
      {"clock -1.5", Clock{-1.5}},
      {"expect store coins == 250", ExpectStore{"coins", CompareOp::Eq, 250}},
      {"expect store coins != 0", ExpectStore{"coins", CompareOp::Ne, 0}},
      {"expect store lap < 61.5", ExpectStore{"lap", CompareOp::Lt, 61.5}},
      {"expect store lap <= 1e2", ExpectStore{"lap", CompareOp::Le, 100.0}},
      {"expect store level > -1", ExpectStore{"level", CompareOp::Gt, -1}},
      {"expect store level >= 2", ExpectStore{"level", CompareOp::Ge, 2}},
      {"expect store name == \"Ravi\"", ExpectStore{"name", CompareOp::Eq, string("Ravi")}},
      {"expect store \"tutorial done\" == true", ExpectStore{"tutorial done", CompareOp::Eq, true}},
      {"expect store coins absent", ExpectStorePresence{"coins", false}},
      {"expect store coins present", ExpectStorePresence{"coins", true}},
      {"expect Player.speed > 3", ExpectField{Strings{"Player", "speed"}, CompareOp::Gt, 3}},
      {"expect Menu.play.active == false",
       ExpectField{Strings{"Menu", "play", "active"}, CompareOp::Eq, false}},
      {"expect Hud.coins.text == \"250\"",
       ExpectField{Strings{"Hud", "coins", "text"}, CompareOp::Eq, string("250")}},
      {"expect _Game.state_2 != 0", ExpectField{Strings{"_Game", "state_2"}, CompareOp::Ne, 0}},
      {"expect scene 0", ExpectScene{0}},
      {"expect scene 3", ExpectScene{3}},
      {"expect scene Garage", ExpectScene{string("Garage")}},
      {"expect scene \"Main Menu\"", ExpectScene{string("Main Menu")}},
      {"expect scene \"2\"", ExpectScene{string("2")}},
      {"expect log loaded scene \"Garage\" in 3 ms", ExpectLog{"loaded scene \"Garage\" in 3 ms"}},
      {"expect log   store opened   # trailing comment", ExpectLog{"store opened"}},
      {R"(expect log "disk # full: \"retrying\"")", ExpectLog{"disk # full: \"retrying\""}},
      {"expect log \"a\" and \"b\"", ExpectLog{"\"a\" and \"b\""}},
      {"expect event race_finished", ExpectEvent{"race_finished"}},
      {"expect sound coin_pickup", ExpectSound{"coin_pickup", std::nullopt}},
      {"expect sound coin_pickup count 3", ExpectSound{"coin_pickup", 3}},
      {"expect no sound CrashSound", ExpectSound{"CrashSound", 0}},
      {"expect opened \"https://example.test/app\"", ExpectOpened{"https://example.test/app"}},
      {"expect vibrated 2", ExpectVibrated{2}},
      {"expect CarSpawner.candidates[2].position.z == 0",
       ExpectField{Strings{"CarSpawner", "candidates[2]", "position", "z"}, CompareOp::Eq, 0}},
      {"expect \"Road manager\".active == false",
       ExpectField{Strings{"Road manager", "active"}, CompareOp::Eq, false}},
      {"expect grid.cells[1][0] > 2", ExpectField{Strings{"grid", "cells[1][0]"}, CompareOp::Gt, 2}},
      {"call Shop.Buy.Now", Call{Strings{"Shop", "Buy"}, "Now", {}, {}}},
      {"call \"Road manager\".RoodPooling.Spawn 2",
       Call{Strings{"Road manager", "RoodPooling"}, "Spawn", {2}, {}}},
      {"set \"Skip Button\".active false", SetField{Strings{"Skip Button", "active"}, false}},
      {"set Player.position.x 1.5", SetField{Strings{"Player", "position", "x"}, 1.5}},
      {"frames 9223372036854775807", Frames{9223372036854775807LL}},
      {"hold Gas", Hold{"Gas", true}},
      {"hold \"Steer Left\"", Hold{"Steer Left", true}},
      {"release Gas", Hold{"Gas", false}},
      {"spawn Truck 2 0 -14.5", Spawn{"Truck", 2.0, 0.0, -14.5}},
      {"spawn \"Gas truck\" 0 0 40", Spawn{"Gas truck", 0.0, 0.0, 40.0}},
      {"device api 27", DeviceSetting{DeviceSetting::Kind::Api, 27, ""}},
      {"device memory 512", DeviceSetting{DeviceSetting::Kind::Memory, 512, ""}},
      {"device model \"SM-J250F\"", DeviceSetting{DeviceSetting::Kind::Model, 0, "SM-J250F"}},
      {"clock +876000", Clock{876000.0}},
      {"dump", Dump{""}},
      {"dump out/state.json", Dump{"out/state.json"}},
      {"dump \"my state.json\"", Dump{"my state.json"}},
      {"restart", Restart{}},
      {"quit", Quit{}},
      {"\t  wait 1   # with blanks and a comment\r", Wait{1.0}},
  };
  // Two cases sit near the top of their ranges: 9223372036854775807 frames is 2^63-1, the largest
  // signed 64-bit number, and clock +876000 is just under the limit of 878400 hours. The count of
  // an expected sound has three forms: nullopt when the line gives none, 3 for "count 3", and 0
  // for "expect no sound".
  for (const GoodCase& c : cases) {
    // A non-fatal check, so the cases after a broken one still run; the streamed text tells which
    // line failed.
    EXPECT_TRUE(ParseOne(c.text) == c.expected) << c.text;
  }
}

// A script that must be refused and the error it must give. The message is compared whole, so
// rewording one in the parser means changing it here too.
struct BadCase {
  string text;
  // Counted from 1 over the lines of the text, not over its commands.
  int line;
  string message;
};

// Numbers are read strictly. The words inf, nan and 0x10, which the C function strtod would take,
// are refused, and so are malformed ones such as 1.2.3 and 1e and the overflowing 1e999. Commands
// then add their own ranges, and a value outside is refused rather than clamped: 1.5 is no tap
// position because X must lie in [0,1], 3000000000 is no store int because it exceeds 2147483647,
// and 1e39 is no store float because it exceeds about 3.4e38.
TEST(ScenarioParser, RejectsMalformedLinesWithTheirLineAndProblem) {
  // A missing word and a wrong word give different messages: "wait" alone says what is needed,
  // "wait abc" adds what it got. The wrong word is quoted as written, with its own quotes, and a
  // control byte appears as an escape such as \x01. In that C++ literal the hex escape ends only
  // because i is no hex digit; a letter from a to f there would be taken into it. An escaped quote
  // does not close a string, so the log text ending in a backslash and a quote counts as
  // unterminated.
  const BadCase cases[] = {
      {"wiat 2", 1, "unknown command 'wiat'"},
      {"Wait 2", 1, "unknown command 'Wait'"},
      {"\"wait\" 2", 1, "unknown command '\"wait\"'"},
      {"wait", 1, "wait needs a number of seconds"},
      {"wait abc", 1, "wait needs a number of seconds, got 'abc'"},
      {"wait 1.2.3", 1, "wait needs a number of seconds, got '1.2.3'"},
      {"wait 1e", 1, "wait needs a number of seconds, got '1e'"},
      {"wait inf", 1, "wait needs a number of seconds, got 'inf'"},
      {"wait nan", 1, "wait needs a number of seconds, got 'nan'"},
      {"wait 0x10", 1, "wait needs a number of seconds, got '0x10'"},
      {"wait 1e999", 1, "wait needs a number of seconds, got '1e999'"},
      {"wait \"2\"", 1, "wait needs a number of seconds, got '\"2\"'"},
      {"wait -1", 1, "wait needs seconds >= 0, got '-1'"},
      {"wait 1 2", 1, "wait: extra argument '2'"},
      {"frames", 1, "frames needs a number of frames"},
      {"frames 1.5", 1, "frames needs a whole number of frames (at most 2^63-1), got '1.5'"},
      {"frames 9223372036854775808", 1,
       "frames needs a whole number of frames (at most 2^63-1), got '9223372036854775808'"},
      {"frames -3", 1, "frames needs a count >= 0, got '-3'"},
      {"call", 1, "call needs Type.Operation"},
      {"call Shop", 1, "call needs Type.Operation or OBJECT[.Component].Operation, got 'Shop'"},
      {"call Shop.Buy[1]", 1, "call needs Type.Operation or OBJECT[.Component].Operation, got 'Shop.Buy[1]'"},
      {"call Shop.1Buy", 1, "call needs Type.Operation or OBJECT[.Component].Operation, got 'Shop.1Buy'"},
      {"call Shop.Buy 1x", 1,
       "call: '1x' is not a value (true, false, a number or a \"string\") nor an object's name or path"},
      {"call Shop.Buy a..b", 1,
       "call: 'a..b' is not a value (true, false, a number or a \"string\") nor an object's name or path"},
      {"call Shop.Buy 99999999999", 1, "call: number out of range '99999999999'"},
      {"click", 1, "click needs an object name"},
      {"click \"\"", 1, "click needs an object name"},
      {"click Play Button", 1, "click: extra argument 'Button' (quote names with spaces)"},
      {"tap", 1, "tap needs X and Y in [0,1]"},
      {"tap 0.5", 1, "tap needs X and Y in [0,1]"},
      {"tap 1.5 0.5", 1, "tap: X must be a number in [0,1], got '1.5'"},
      {"press 0.5 -0.1", 1, "press: Y must be a number in [0,1], got '-0.1'"},
      {"move left 0.5", 1, "move: X must be a number in [0,1], got 'left'"},
      {"tap 0.5 0.5 0.5", 1, "tap: extra argument '0.5'"},
      {"release Gas now", 1, "release: extra argument 'now' (quote names with spaces)"},
      {"hold", 1, "hold needs the name of a hold button"},
      {"hold Gas Brake", 1, "hold: extra argument 'Brake' (quote names with spaces)"},
      {"spawn Truck 1 2", 1, "spawn needs TEMPLATE X Y Z"},
      {"spawn Truck 1 two 3", 1, "spawn: coordinates must be numbers, got 'two'"},
      {"device", 1, "device needs api N, model \"TEXT\" or memory MB"},
      {"device api 27.5", 1, "device api needs a whole number >= 0, got '27.5'"},
      {"device model Pixel", 1, "device model needs a quoted \"TEXT\", got 'Pixel'"},
      {"device disk 5", 1, "device: unknown setting 'disk' (api, model or memory)"},
      {"key", 1, "key needs a name and down|up"},
      {"key Left", 1, "key needs a name and down|up"},
      {"key Left pressed", 1, "key: expected down or up, got 'pressed'"},
      {"set", 1, "set needs 'store KEY TYPE VALUE' or 'Type.field VALUE'"},
      {"set coins 3", 1, "set: expected store or Type.field, got 'coins'"},
      {"set store coins int", 1, "set store needs KEY int|float|string VALUE"},
      {"set store coins bool true", 1, "set store: unknown type 'bool' (int, float or string)"},
      {"set store coins int 1.5", 1, "set store: int value must be a 32-bit integer, got '1.5'"},
      {"set store coins int \"5\"", 1, "set store: int value must be a 32-bit integer, got '\"5\"'"},
      {"set store coins int 3000000000", 1,
       "set store: int value must be a 32-bit integer, got '3000000000'"},
      {"set store volume float loud", 1, "set store: float value must be a number, got 'loud'"},
      {"set store name string Ravi", 1, "set store: string value must be a quoted string, got 'Ravi'"},
      {"set store name string 5", 1, "set store: string value must be a quoted string, got '5'"},
      {"set store coins int 5 6", 1, "set store: extra argument '6'"},
      {"set store \"\" int 5", 1, "set store needs KEY int|float|string VALUE"},
      {"set Player. 3", 1, "set: bad Type.field path 'Player.'"},
      {"set Player..speed 3", 1, "set: bad Type.field path 'Player..speed'"},
      {"set 1Player.speed 3", 1, "set: bad Type.field path '1Player.speed'"},
      {"set Player.speed", 1, "set Player.speed needs a value"},
      {"set Player.speed fast", 1, "set: 'fast' is not a value (true, false, a number or a \"string\")"},
      {"delete", 1, "delete needs 'store KEY'"},
      {"delete coins", 1, "delete: expected store, got 'coins'"},
      {"delete store", 1, "delete store needs a KEY"},
      {"delete store a b", 1, "delete store: extra argument 'b'"},
      {"clear", 1, "clear needs 'store'"},
      {"clear all", 1, "clear: expected store, got 'all'"},
      {"online", 1, "online needs true or false"},
      {"online yes", 1, "online needs true or false, got 'yes'"},
      {"clock", 1, "clock needs signed hours like +24 or -1.5"},
      {"clock 24", 1, "clock needs signed hours like +24 or -1.5, got '24'"},
      {"clock +day", 1, "clock needs signed hours like +24 or -1.5, got '+day'"},
      {"clock +2562047", 1, "clock: '+2562047' hours is more than a century (878400 hours)"},
      {"set store f float 1e39", 1,
       "set store: float value '1e39' is out of the range of a stored float (+-3.4e38)"},
      {"expect", 1, "expect needs store, scene, log, event, sound, no sound, opened, vibrated or a path"},
      {"expect coins == 3", 1,
       "expect: unknown check 'coins' (store, scene, log, event, sound, no sound, opened, vibrated or a "
       "path)"},
      {"expect sound crash count", 1, "expect sound CUE count needs a number"},
      {"expect sound crash count -1", 1, "expect sound CUE count needs a whole number >= 0, got '-1'"},
      {"expect no crash", 1, "expect no: expected sound, got 'crash'"},
      {"expect opened http://x", 1, "expect opened needs a quoted, non-empty \"URL\", got 'http://x'"},
      {"expect vibrated twice", 1, "expect vibrated needs a whole number >= 0, got 'twice'"},
      {"expect \"Road manager\" == 3", 1,
       "expect: unknown check '\"Road manager\"' (store, scene, log, event, sound, no sound, opened, "
       "vibrated or a path)"},
      {"expect CarSpawner.candidates[x].active == true", 1,
       "expect: bad Type.field path 'CarSpawner.candidates[x].active'"},
      {"wa\x01it 2", 1, "unknown command 'wa\\x01it'"},
      {"expect store", 1, "expect store needs KEY OP VALUE or KEY absent|present"},
      {"expect store coins", 1, "expect store needs KEY OP VALUE or KEY absent|present"},
      {"expect store coins =< 3", 1, "expect store: unknown operator '=<'"},
      {"expect store coins = 3", 1, "expect store: unknown operator '='"},
      {"expect store coins ==", 1, "expect store needs a value after =="},
      {"expect store coins == lots", 1,
       "expect store: 'lots' is not a value (true, false, a number or a \"string\")"},
      {"expect store coins == 3 4", 1, "expect store: extra argument '4'"},
      {"expect store coins absent now", 1, "expect store: extra argument 'now'"},
      {"expect store done < true", 1, "expect store: true/false compare only with == or !="},
      {"expect Player. == 3", 1, "expect: bad Type.field path 'Player.'"},
      {"expect Player.speed", 1, "expect Player.speed needs OP VALUE"},
      {"expect Player.speed => 3", 1, "expect Player.speed: unknown operator '=>'"},
      {"expect Player.speed > ", 1, "expect Player.speed needs a value after >"},
      {"expect Menu.play.active >= false", 1,
       "expect Menu.play.active: true/false compare only with == or !="},
      {"expect scene", 1, "expect scene needs an index or a name"},
      {"expect scene -1", 1, "expect scene needs an index or a name, got '-1'"},
      {"expect scene 1.5", 1, "expect scene needs an index or a name, got '1.5'"},
      {"expect scene Main Menu", 1, "expect scene: extra argument 'Menu'"},
      {"expect log", 1, "expect log needs text"},
      {"expect log # only a comment", 1, "expect log needs text"},
      {"expect log \"\"", 1, "expect log needs text"},
      {"expect event", 1, "expect event needs a name"},
      {"expect sound", 1, "expect sound needs a cue"},
      {"expect sound a b", 1, "expect sound: expected 'count N' after the cue, got 'b'"},
      {"expect sound a count 2 3", 1, "expect sound: extra argument '3'"},
      {"dump a b", 1, "dump: extra argument 'b'"},
      {"dump \"\"", 1, "dump: empty file name"},
      {"restart 1", 1, "restart: extra argument '1'"},
      {"quit now", 1, "quit: extra argument 'now'"},
      {"click \"Play", 1, "unterminated string"},
      {"expect log \"ends with \\\"", 1, "unterminated string"},
      {"click \"a\\nb\"", 1, "unknown escape '\\n' in string"},
      {"click \"Play\"Button", 1, "missing space after string \"Play\""},
      {"click Play\"Button\"", 1, "unexpected '\"' in 'Play\"Button\"'"},
      // Line numbers count comments, blank lines and \r\n line ends.
      {"# first\n\nwait 1\n   # indented comment\nwiat 2\nwait 3\n", 5, "unknown command 'wiat'"},
      {"wait 1\r\n\r\nframes 2 # ok\r\nframes x\r\n", 4,
       "frames needs a whole number of frames (at most 2^63-1), got 'x'"},
      {"\xEF\xBB\xBFwait 1\nquit\nquit\nwait\n", 4, "wait needs a number of seconds"},
      {"wait 1\nfirst bad\nsecond bad\n", 2, "unknown command 'first'"},
  };
  for (const BadCase& c : cases) {
    // Kept in a named variable because error points into it.
    const auto result = Parse(c.text);
    const ParseError* error = std::get_if<ParseError>(&result);
    // A script accepted by mistake has no error to read. The continue skips the two checks below,
    // which would dereference null, and moves on to the next case.
    if (error == nullptr) {
      ADD_FAILURE() << "accepted: " << c.text;
      continue;
    }
    // Line and message are checked separately and without stopping, so one run shows whether the
    // place, the wording or both are wrong.
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_EQ(error->message, c.message) << c.text;
  }
}

// Six lines of text give three commands. The comment, the empty line and the line holding just a
// tab produce none but still advance the count, so the commands carry the numbers 3, 4 and 6. The
// last line has no line end and must be parsed all the same.
TEST(ScenarioParser, KeepsLineNumbersAndTextOfEachCommand) {
  // EF BB BF is the UTF-8 byte order mark. It has to be dropped before the first line is split
  // into words, or those bytes would stand in front of the # as an unknown command.
  const auto result = Parse(
      "\xEF\xBB\xBF# boot to the garage\n"
      "\n"
      "wait 0.5   # let the menu settle\r\n"
      "  click \"Garage #2\"\n"
      "\t\n"
      "expect scene Garage");
  const Script* script = std::get_if<Script>(&result);
  // Fatal on purpose: the lines below dereference script and index its first three commands, so
  // neither a null nor a shorter list may get past these two checks.
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(script->lines.size(), 3u);
  EXPECT_EQ(script->lines[0].number, 3);
  // The stored text ends where the command ends: the blanks before the comment, the comment and
  // the \r are gone.
  EXPECT_EQ(script->lines[0].text, "wait 0.5");
  EXPECT_TRUE(script->lines[0].command == Command{Wait{0.5}});
  EXPECT_EQ(script->lines[1].number, 4);
  // The text keeps the quotes as typed, though the indentation is dropped, while the parsed Click
  // below holds the bare name. The # is inside the quotes and so does not cut the line.
  EXPECT_EQ(script->lines[1].text, "click \"Garage #2\"");
  EXPECT_TRUE(script->lines[1].command == Command{Click{"Garage #2"}});
  EXPECT_EQ(script->lines[2].number, 6);
  EXPECT_TRUE(script->lines[2].command == Command{ExpectScene{string("Garage")}});
}

TEST(ScenarioParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
  // Covers a text of zero length, one of line ends alone, and one of comments, the second of them
  // indented.
  for (const char* text : {"", "\n\n", "# nothing\n   # here\n"}) {
    const auto result = Parse(text);
    // A script without commands is a successful parse with an empty list, not an error. ASSERT is
    // needed because std::get on the wrong alternative throws std::bad_variant_access.
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << text;
    EXPECT_TRUE(std::get<Script>(result).lines.empty()) << text;
  }
}

// Printing and parsing must undo each other, type included. That is why 2.0 prints with its .0: a
// plain 2 would be read back as an int. Strings print inside quotes with inner quotes and
// backslashes escaped, so say "hi" \o/ becomes "say \"hi\" \\o/".
TEST(ScenarioParser, LiteralsPrintAsTheyAreWrittenAndParseBack) {
  const std::pair<Literal, string> cases[] = {
      {true, "true"},         {false, "false"},
      {-42, "-42"},           {2.0, "2.0"},
      {0.1, "0.1"},           {-1.5e-7, "-1.5e-07"},
      {string("a"), "\"a\""}, {string("say \"hi\" \\o/"), R"("say \"hi\" \\o/")"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(LiteralToString(value), text);
    // A call takes literals of each kind as arguments, so this one prefix serves the whole table.
    // T.Op need not exist, because parsing looks at the form of the line and not at a game.
    const Command parsed = ParseOne("call T.Op " + text);
    const Call* call = std::get_if<Call>(&parsed);
    ASSERT_NE(call, nullptr) << text;
    // Guards args[0] below, and shows that a string with blanks in it stays a single argument.
    ASSERT_EQ(call->args.size(), 1u) << text;
    EXPECT_TRUE(call->args[0] == value) << text;
  }
  // Pairs each operator with its spelling; the loop checks the table in both directions, operator
  // to text and text to operator.
  const std::pair<CompareOp, string> ops[] = {{CompareOp::Eq, "=="}, {CompareOp::Ne, "!="},
                                              {CompareOp::Lt, "<"},  {CompareOp::Le, "<="},
                                              {CompareOp::Gt, ">"},  {CompareOp::Ge, ">="}};
  for (const auto& [op, text] : ops) {
    EXPECT_EQ(ToString(op), text);
    // The value is a number because true and false are refused with the four ordering operators.
    const Command parsed = ParseOne("expect store k " + text + " 1");
    // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in ExpectStore{"k", op, 1} would split the macro's argument.
    EXPECT_TRUE((parsed == Command{ExpectStore{"k", op, 1}})) << text;
  }
}

// One comparison, read from left to right as actual, operator, expected. For example {1, Eq, true,
// false, true} compares the int 1 with the bool true, which must return false and report a
// mismatch of types.
struct CompareCase {
  Literal actual;
  CompareOp op;
  Literal expected;
  bool result;
  // True when the two types cannot be compared at all, which tells that case apart from a
  // comparison that was made and came out false.
  bool mismatch;
};

// The tolerance applies to ordering as well as equality, so Lt and Gt need a real gap. 1.00005 and
// 1.0001 differ by 0.00005 and count as equal: Lt is false and Le is true. 1.0 and 1.001 differ by
// 0.001, so Lt holds. Against 3, 2.99995 is within 1e-4 and matches, while 2.9998 is 0.0002 away
// and does not.
TEST(ScenarioParser, ComparesLiterals) {
  using Op = CompareOp;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The smallest int is written -2147483647 - 1 because 2147483648 does not fit an int, so its
  // negation would have a wider type. 123456.7f is really 123456.703125, about 0.003 from the
  // double 123456.7, so a fixed 1e-4 would reject it; the allowance has to grow with the value,
  // yet stay too small to cover the 0.3 up to 123457.0.
  const CompareCase cases[] = {
      // Ints compare exactly.
      {3, Op::Eq, 3, true, false},
      {3, Op::Ne, 4, true, false},
      {3, Op::Lt, 4, true, false},
      {4, Op::Lt, 4, false, false},
      {4, Op::Le, 4, true, false},
      {5, Op::Gt, 4, true, false},
      {4, Op::Ge, 5, false, false},
      {-2147483647 - 1, Op::Lt, 2147483647, true, false},
      // Ints and doubles mix; doubles are equal within 1e-4.
      {3, Op::Eq, 3.0, true, false},
      {2.99995, Op::Eq, 3, true, false},
      {2.9998, Op::Eq, 3, false, false},
      {0.1f, Op::Eq, 0.1, true, false},
      {1.00005, Op::Lt, 1.0001, false, false},
      {1.00005, Op::Le, 1.0001, true, false},
      {1.0, Op::Lt, 1.001, true, false},
      {1.001, Op::Gt, 1.0, true, false},
      {1.00001, Op::Ne, 1.0, false, false},
      {1.00001, Op::Ge, 1.0, true, false},
      // Large 32-bit floats read back from the game still match their literal.
      {static_cast<double>(123456.7f), Op::Eq, 123456.7, true, false},
      {123456.7, Op::Eq, 123457.0, false, false},
      // NaN equals nothing.
      {nan, Op::Eq, nan, false, false},
      {nan, Op::Ne, 1.0, true, false},
      {nan, Op::Lt, 1.0, false, false},
      {1.0, Op::Ge, nan, false, false},
      // An infinity compares exactly: it is no tolerance for everything else.
      {inf, Op::Eq, 5, false, false},
      {inf, Op::Ne, 5.0, true, false},
      {inf, Op::Gt, 1e30, true, false},
      {inf, Op::Eq, inf, true, false},
      {-inf, Op::Lt, inf, true, false},
      {5, Op::Eq, -inf, false, false},
      // Strings compare with strings, byte order.
      {string("Garage"), Op::Eq, string("Garage"), true, false},
      {string("garage"), Op::Eq, string("Garage"), false, false},
      {string("abc"), Op::Lt, string("abd"), true, false},
      {string(""), Op::Ne, string("a"), true, false},
      // Bools compare with bools.
      {true, Op::Eq, true, true, false},
      {false, Op::Ne, true, true, false},
      {false, Op::Eq, true, false, false},
      // Mixed types never match, whatever the operator.
      {1, Op::Eq, true, false, true},
      {true, Op::Ne, 1, false, true},
      {string("3"), Op::Eq, 3, false, true},
      {2.5, Op::Ne, string("2.5"), false, true},
      {string("true"), Op::Eq, true, false, true},
  };
  for (const CompareCase& c : cases) {
    // Starts as the opposite of the expected flag, so a Compare that leaves it unwritten fails the
    // case. It must be written on a proper comparison too, not just on a mismatch.
    bool mismatch = !c.mismatch;
    EXPECT_EQ(Compare(c.actual, c.op, c.expected, &mismatch), c.result)
        << LiteralToString(c.actual) << " " << ToString(c.op) << " " << LiteralToString(c.expected);
    EXPECT_EQ(mismatch, c.mismatch) << LiteralToString(c.actual) << " " << ToString(c.op) << " "
                                    << LiteralToString(c.expected);
  }
  // The mismatch pointer may be left out; values of different types then simply compare as false.
  EXPECT_FALSE(Compare(1, Op::Eq, string("1")));
}

// The list is kept by hand, so a new command has to be added here before the test can notice that
// the help lacks it.
TEST(ScenarioParser, HelpListsEveryCommand) {
  const string help = Help();
  for (const char* command : {"wait S",
                              "frames N",
                              "call PATH.Operation",
                              "click OBJECT",
                              "tap X Y",
                              "press X Y",
                              "move X Y",
                              "release",
                              "key NAME down|up",
                              "set store KEY int|float|string VALUE",
                              "set PATH VALUE",
                              "spawn TEMPLATE X Y Z",
                              "hold NAME / release NAME",
                              "device api N",
                              "delete store KEY",
                              "clear store",
                              "online true|false",
                              "clock +HOURS",
                              "expect store KEY OP VALUE",
                              "expect store KEY absent|present",
                              "expect PATH OP VALUE",
                              "expect sound CUE count N",
                              "expect no sound CUE",
                              "expect opened \"URL\"",
                              "expect vibrated N",
                              "expect scene INDEX|NAME",
                              "expect log TEXT",
                              "expect event NAME",
                              "expect sound CUE",
                              "dump [FILE]",
                              "restart",
                              "quit"}) {
    // The two blanks tie the match to the indented start of an entry. "release" is thus not
    // satisfied by "hold NAME / release NAME", where a single blank precedes the word. What
    // follows the matched text is not checked.
    EXPECT_NE(help.find(string("  ") + command), string::npos) << command;
  }
}

}  // namespace
}  // namespace rk::scenario
