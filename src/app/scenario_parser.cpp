#include "app/scenario_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace rk::scenario {
namespace {

// Thrown by the line parsers below and turned into a ParseError by Parse(); never leaves this file.
struct Failure {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The part of a line before its comment, trimmed. A `#` inside a string is text. Checks that every string
// is closed and uses only the \" and \\ escapes, so the tokenizer can rely on both.
std::string_view CodeOf(std::string_view line) {
  bool in_string = false;
  size_t end = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      if (c == '\\') {
        if (i + 1 >= line.size()) break;
        const char next = line[i + 1];
        if (next != '"' && next != '\\') Fail("unknown escape '\\" + std::string(1, next) + "' in string");
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '#') {
      end = i;
      break;
    }
  }
  if (in_string) Fail("unterminated string");
  return Trim(line.substr(0, end));
}

// With s[0] == '"': the index just past the closing quote, or npos.
size_t StringEnd(std::string_view s) {
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The contents of a string token "..." with its escapes resolved.
std::string Unescape(std::string_view quoted) {
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\') ++i;
    out += quoted[i];
  }
  return out;
}

struct Token {
  std::string text;      // A string's contents, unescaped; otherwise the word itself.
  bool quoted = false;   // Written as "..."; such a token is never a keyword, number or path.
  std::string_view raw;  // As written, for messages.

  bool Is(std::string_view word) const { return !quoted && text == word; }
};

// Splits the code part of a line into words and strings, left to right.
class Reader {
 public:
  explicit Reader(std::string_view code) : rest_(code) {}

  std::optional<Token> Next() {
    rest_ = Trim(rest_);
    if (rest_.empty()) return std::nullopt;
    Token token;
    size_t end = 0;
    if (rest_.front() == '"') {
      end = StringEnd(rest_);
      if (end == std::string_view::npos) Fail("unterminated string");
      if (end < rest_.size() && !IsBlank(rest_[end])) {
        Fail("missing space after string " + std::string(rest_.substr(0, end)));
      }
      token.quoted = true;
      token.text = Unescape(rest_.substr(0, end));
    } else {
      while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
      token.text = std::string(rest_.substr(0, end));
      if (token.text.find('"') != std::string::npos) Fail("unexpected '\"' in " + Quoted(token.text));
    }
    token.raw = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return token;
  }

  Token Require(const std::string& missing_message) {
    std::optional<Token> token = Next();
    if (!token) Fail(missing_message);
    return *std::move(token);
  }

  // Everything not read yet, trimmed.
  std::string_view Rest() const { return Trim(rest_); }

  void ExpectEnd(std::string_view command, std::string_view hint = {}) {
    if (std::optional<Token> extra = Next()) {
      Fail(std::string(command) + ": extra argument " + Quoted(extra->raw) + std::string(hint));
    }
  }

 private:
  std::string_view rest_;
};

enum class NumberSyntax { None, Int, Float };

// [+-]digits is an int; a dot or an exponent makes a float (1.5, .5, 2., 1e3, -2.5E-2).
NumberSyntax Classify(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits();
  bool is_float = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
    is_float = true;
  }
  if (mantissa == 0) return NumberSyntax::None;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return NumberSyntax::None;
    is_float = true;
  }
  if (i != s.size()) return NumberSyntax::None;
  return is_float ? NumberSyntax::Float : NumberSyntax::Int;
}

std::string_view WithoutPlus(std::string_view s) { return !s.empty() && s.front() == '+' ? s.substr(1) : s; }

// An unquoted integer that fits an int.
std::optional<int> ToInt(const Token& token) {
  if (token.quoted || Classify(token.text) != NumberSyntax::Int) return std::nullopt;
  const std::string_view s = WithoutPlus(token.text);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// An unquoted integer or float that fits a double.
std::optional<double> ToNumber(const Token& token) {
  if (token.quoted || Classify(token.text) == NumberSyntax::None) return std::nullopt;
  const std::string_view s = WithoutPlus(token.text);
  double value = 0.0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

Literal ToLiteral(const Token& token, std::string_view context) {
  if (token.quoted) return token.text;
  if (token.text == "true") return true;
  if (token.text == "false") return false;
  switch (Classify(token.text)) {
    case NumberSyntax::Int:
      if (std::optional<int> value = ToInt(token)) return *value;
      break;
    case NumberSyntax::Float:
      if (std::optional<double> value = ToNumber(token)) return *value;
      break;
    case NumberSyntax::None:
      Fail(std::string(context) + ": " + Quoted(token.raw) +
           " is not a value (true, false, a number or a \"string\")");
  }
  Fail(std::string(context) + ": number out of range " + Quoted(token.raw));
}

std::optional<CompareOp> ToOp(const Token& token) {
  static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
      {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
      {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
  for (const auto& [text, op] : kOps) {
    if (token.Is(text)) return op;
  }
  return std::nullopt;
}

bool IsIdentifier(std::string_view s) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.empty() || !alpha(s.front())) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || digit(c); });
}

// Type.field[.sub...]: at least two identifiers joined by dots.
std::optional<std::vector<std::string>> ToPath(const Token& token) {
  if (token.quoted) return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = token.text;
  while (true) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    if (!IsIdentifier(part)) return std::nullopt;
    parts.emplace_back(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (parts.size() < 2) return std::nullopt;
  return parts;
}

// A non-empty name: a bare word or a quoted string.
std::string Name(Reader& reader, const std::string& missing_message) {
  Token token = reader.Require(missing_message);
  if (token.text.empty()) Fail(missing_message);
  return std::move(token.text);
}

bool IsPathLike(const Token& token) { return !token.quoted && token.text.find('.') != std::string::npos; }

// Ordering true against false says nothing a test should rely on.
void CheckBoolOp(const Literal& value, CompareOp op, std::string_view context) {
  if (std::holds_alternative<bool>(value) && op != CompareOp::Eq && op != CompareOp::Ne) {
    Fail(std::string(context) + ": true/false compare only with == or !=");
  }
}

Command ParseWait(Reader& r) {
  const Token t = r.Require("wait needs a number of seconds");
  const std::optional<double> seconds = ToNumber(t);
  if (!seconds) Fail("wait needs a number of seconds, got " + Quoted(t.raw));
  if (*seconds < 0.0) Fail("wait needs seconds >= 0, got " + Quoted(t.raw));
  r.ExpectEnd("wait");
  return Wait{*seconds};
}

Command ParseFrames(Reader& r) {
  const Token t = r.Require("frames needs a number of frames");
  const std::optional<int> count = ToInt(t);
  if (!count) Fail("frames needs a whole number of frames, got " + Quoted(t.raw));
  if (*count < 0) Fail("frames needs a count >= 0, got " + Quoted(t.raw));
  r.ExpectEnd("frames");
  return Frames{*count};
}

Command ParseCall(Reader& r) {
  const Token t = r.Require("call needs Type.Operation");
  std::optional<std::vector<std::string>> path = ToPath(t);
  if (!path || path->size() != 2) Fail("call needs Type.Operation, got " + Quoted(t.raw));
  Call call{std::move((*path)[0]), std::move((*path)[1]), {}};
  while (std::optional<Token> arg = r.Next()) call.args.push_back(ToLiteral(*arg, "call"));
  return call;
}

Command ParseClick(Reader& r) {
  Click click{Name(r, "click needs an object name")};
  r.ExpectEnd("click", " (quote names with spaces)");
  return click;
}

double Coordinate(Reader& r, const std::string& command, std::string_view axis) {
  const Token t = r.Require(command + " needs X and Y in [0,1]");
  const std::optional<double> value = ToNumber(t);
  if (!value || !(*value >= 0.0 && *value <= 1.0)) {
    Fail(command + ": " + std::string(axis) + " must be a number in [0,1], got " + Quoted(t.raw));
  }
  return *value;
}

Command ParsePointer(Reader& r, Pointer::Kind kind, const std::string& command) {
  const double x = Coordinate(r, command, "X");
  const double y = Coordinate(r, command, "Y");
  r.ExpectEnd(command);
  return Pointer{kind, x, y};
}

Command ParseKey(Reader& r) {
  const std::string usage = "key needs a name and down|up";
  std::string name = Name(r, usage);
  const Token state = r.Require(usage);
  if (!state.Is("down") && !state.Is("up")) Fail("key: expected down or up, got " + Quoted(state.raw));
  r.ExpectEnd("key");
  return Key{std::move(name), state.Is("down")};
}

Command ParseSetStore(Reader& r) {
  const std::string usage = "set store needs KEY int|float|string VALUE";
  std::string key = Name(r, usage);
  const Token type = r.Require(usage);
  const Token value = r.Require(usage);
  SetStore set{std::move(key), SetStore::ValueType::Int, {}};
  if (type.Is("int")) {
    const std::optional<int> v = ToInt(value);
    if (!v) Fail("set store: int value must be a 32-bit integer, got " + Quoted(value.raw));
    set.value = *v;
  } else if (type.Is("float")) {
    const std::optional<double> v = ToNumber(value);
    if (!v) Fail("set store: float value must be a number, got " + Quoted(value.raw));
    set.type = SetStore::ValueType::Float;
    set.value = *v;
  } else if (type.Is("string")) {
    if (!value.quoted) Fail("set store: string value must be a quoted string, got " + Quoted(value.raw));
    set.type = SetStore::ValueType::String;
    set.value = value.text;
  } else {
    Fail("set store: unknown type " + Quoted(type.raw) + " (int, float or string)");
  }
  r.ExpectEnd("set store");
  return set;
}

Command ParseSet(Reader& r) {
  const Token target = r.Require("set needs 'store KEY TYPE VALUE' or 'Type.field VALUE'");
  if (target.Is("store")) return ParseSetStore(r);
  if (!IsPathLike(target)) Fail("set: expected store or Type.field, got " + Quoted(target.raw));
  std::optional<std::vector<std::string>> path = ToPath(target);
  if (!path) Fail("set: bad Type.field path " + Quoted(target.raw));
  SetField set{std::move(*path), ToLiteral(r.Require("set " + target.text + " needs a value"), "set")};
  r.ExpectEnd("set");
  return set;
}

Command ParseDelete(Reader& r) {
  const Token t = r.Require("delete needs 'store KEY'");
  if (!t.Is("store")) Fail("delete: expected store, got " + Quoted(t.raw));
  DeleteStore del{Name(r, "delete store needs a KEY")};
  r.ExpectEnd("delete store");
  return del;
}

Command ParseClear(Reader& r) {
  const Token t = r.Require("clear needs 'store'");
  if (!t.Is("store")) Fail("clear: expected store, got " + Quoted(t.raw));
  r.ExpectEnd("clear store");
  return ClearStore{};
}

Command ParseOnline(Reader& r) {
  const Token t = r.Require("online needs true or false");
  if (!t.Is("true") && !t.Is("false")) Fail("online needs true or false, got " + Quoted(t.raw));
  r.ExpectEnd("online");
  return Online{t.Is("true")};
}

Command ParseClock(Reader& r) {
  const std::string usage = "clock needs signed hours like +24 or -1.5";
  const Token t = r.Require(usage);
  const std::optional<double> hours = ToNumber(t);
  if (!hours || (t.text.front() != '+' && t.text.front() != '-')) Fail(usage + ", got " + Quoted(t.raw));
  r.ExpectEnd("clock");
  return Clock{*hours};
}

Command ParseExpectStore(Reader& r) {
  const std::string usage = "expect store needs KEY OP VALUE or KEY absent|present";
  std::string key = Name(r, usage);
  const Token t = r.Require(usage);
  if (t.Is("absent") || t.Is("present")) {
    r.ExpectEnd("expect store");
    return ExpectStorePresence{std::move(key), t.Is("present")};
  }
  const std::optional<CompareOp> op = ToOp(t);
  if (!op) Fail("expect store: unknown operator " + Quoted(t.raw));
  ExpectStore expect{
      std::move(key), *op,
      ToLiteral(r.Require("expect store needs a value after " + ToString(*op)), "expect store")};
  CheckBoolOp(expect.value, expect.op, "expect store");
  r.ExpectEnd("expect store");
  return expect;
}

Command ParseExpectScene(Reader& r) {
  const std::string usage = "expect scene needs an index or a name";
  const Token t = r.Require(usage);
  r.ExpectEnd("expect scene");
  if (t.quoted || Classify(t.text) == NumberSyntax::None) {
    if (t.text.empty()) Fail(usage);
    return ExpectScene{t.text};
  }
  const std::optional<int> index = ToInt(t);
  if (!index || *index < 0) Fail(usage + ", got " + Quoted(t.raw));
  return ExpectScene{*index};
}

// The rest of the line, or the contents of one string that makes up all of it.
Command ParseExpectLog(Reader& r) {
  const std::string_view rest = r.Rest();
  std::string text(rest);
  if (!rest.empty() && rest.front() == '"' && StringEnd(rest) == rest.size()) text = Unescape(rest);
  if (text.empty()) Fail("expect log needs text");
  return ExpectLog{std::move(text)};
}

Command ParseExpectField(Reader& r, const Token& target) {
  std::optional<std::vector<std::string>> path = ToPath(target);
  if (!path) Fail("expect: bad Type.field path " + Quoted(target.raw));
  const Token t = r.Require("expect " + target.text + " needs OP VALUE");
  const std::optional<CompareOp> op = ToOp(t);
  if (!op) Fail("expect " + target.text + ": unknown operator " + Quoted(t.raw));
  ExpectField expect{std::move(*path), *op,
                     ToLiteral(r.Require("expect " + target.text + " needs a value after " + ToString(*op)),
                               "expect " + target.text)};
  CheckBoolOp(expect.value, expect.op, "expect " + target.text);
  r.ExpectEnd("expect " + target.text);
  return expect;
}

Command ParseExpect(Reader& r) {
  const Token what = r.Require("expect needs store, scene, log, event, sound or Type.field");
  if (what.Is("store")) return ParseExpectStore(r);
  if (what.Is("scene")) return ParseExpectScene(r);
  if (what.Is("log")) return ParseExpectLog(r);
  if (what.Is("event")) {
    ExpectEvent expect{Name(r, "expect event needs a name")};
    r.ExpectEnd("expect event");
    return expect;
  }
  if (what.Is("sound")) {
    ExpectSound expect{Name(r, "expect sound needs a cue")};
    r.ExpectEnd("expect sound");
    return expect;
  }
  if (IsPathLike(what)) return ParseExpectField(r, what);
  Fail("expect: unknown check " + Quoted(what.raw) + " (store, scene, log, event, sound or Type.field)");
}

Command ParseDump(Reader& r) {
  Dump dump;
  if (std::optional<Token> file = r.Next()) {
    if (file->text.empty()) Fail("dump: empty file name");
    dump.file = file->text;
  }
  r.ExpectEnd("dump");
  return dump;
}

template <typename T>
Command ParseBare(Reader& r, std::string_view command) {
  r.ExpectEnd(command);
  return T{};
}

Command ParseCommand(Reader& r) {
  const Token t = r.Require("empty line");
  const std::string c = t.quoted ? std::string() : t.text;
  if (c == "wait") return ParseWait(r);
  if (c == "frames") return ParseFrames(r);
  if (c == "call") return ParseCall(r);
  if (c == "click") return ParseClick(r);
  if (c == "tap") return ParsePointer(r, Pointer::Kind::Tap, c);
  if (c == "press") return ParsePointer(r, Pointer::Kind::Press, c);
  if (c == "move") return ParsePointer(r, Pointer::Kind::Move, c);
  if (c == "release") return ParseBare<Release>(r, c);
  if (c == "key") return ParseKey(r);
  if (c == "set") return ParseSet(r);
  if (c == "delete") return ParseDelete(r);
  if (c == "clear") return ParseClear(r);
  if (c == "online") return ParseOnline(r);
  if (c == "clock") return ParseClock(r);
  if (c == "expect") return ParseExpect(r);
  if (c == "dump") return ParseDump(r);
  if (c == "restart") return ParseBare<Restart>(r, c);
  if (c == "quit") return ParseBare<Quit>(r, c);
  Fail("unknown command " + Quoted(t.raw));
}

}  // namespace

std::variant<Script, ParseError> Parse(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  Script script;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    try {
      const std::string_view code = CodeOf(line);
      if (code.empty()) continue;
      Reader reader(code);
      Command command = ParseCommand(reader);
      script.lines.push_back(Line{number, std::string(code), std::move(command)});
    } catch (const Failure& failure) {
      return ParseError{number, failure.message};
    }
  }
  return script;
}

std::string ToString(CompareOp op) {
  switch (op) {
    case CompareOp::Eq:
      return "==";
    case CompareOp::Ne:
      return "!=";
    case CompareOp::Lt:
      return "<";
    case CompareOp::Le:
      return "<=";
    case CompareOp::Gt:
      return ">";
    case CompareOp::Ge:
      return ">=";
  }
  return "?";
}

std::string LiteralToString(const Literal& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&value)) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eni") == std::string::npos) text += ".0";
    return text;
  }
  std::string text = "\"";
  for (const char c : std::get<std::string>(value)) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

bool Compare(const Literal& actual, CompareOp op, const Literal& expected, bool* mismatch) {
  if (mismatch != nullptr) *mismatch = false;
  auto is_number = [](const Literal& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<double>(v);
  };
  auto as_double = [](const Literal& v) {
    return std::holds_alternative<int>(v) ? static_cast<double>(std::get<int>(v)) : std::get<double>(v);
  };
  // -1, 0 or 1 for actual before, equal to or after expected.
  int order = 0;
  if (std::holds_alternative<int>(actual) && std::holds_alternative<int>(expected)) {
    const int a = std::get<int>(actual), e = std::get<int>(expected);
    order = (a > e) - (a < e);
  } else if (is_number(actual) && is_number(expected)) {
    const double a = as_double(actual), e = as_double(expected);
    if (std::isnan(a) || std::isnan(e)) return op == CompareOp::Ne;
    const double tolerance = std::max(1e-4, 1e-6 * std::max(std::fabs(a), std::fabs(e)));
    order = (a == e || std::fabs(a - e) <= tolerance) ? 0 : (a < e ? -1 : 1);
  } else if (std::holds_alternative<std::string>(actual) && std::holds_alternative<std::string>(expected)) {
    const int c = std::get<std::string>(actual).compare(std::get<std::string>(expected));
    order = (c > 0) - (c < 0);
  } else if (std::holds_alternative<bool>(actual) && std::holds_alternative<bool>(expected)) {
    order = static_cast<int>(std::get<bool>(actual)) - static_cast<int>(std::get<bool>(expected));
  } else {
    if (mismatch != nullptr) *mismatch = true;
    return false;
  }
  switch (op) {
    case CompareOp::Eq:
      return order == 0;
    case CompareOp::Ne:
      return order != 0;
    case CompareOp::Lt:
      return order < 0;
    case CompareOp::Le:
      return order <= 0;
    case CompareOp::Gt:
      return order > 0;
    case CompareOp::Ge:
      return order >= 0;
  }
  return false;
}

std::string Help() {
  return R"(Scenario commands (one a line; # starts a comment; names and keys may be "quoted strings"):
  wait S                                run frames for S seconds (game time follows the time scale)
  frames N                              run N frames
  call Type.Operation [VALUE...]        invoke an operation on the first active Type
  click OBJECT                          click the named button (press and release at its centre), one frame
  tap X Y                               press and release the pointer at X Y (0..1, origin top-left), one frame
  press X Y                             put the pointer down at X Y (applied with the next frame)
  move X Y                              move the held pointer to X Y
  release                               lift the pointer
  key NAME down|up                      press or release a key
  set store KEY int|float|string VALUE  write a progress-store value
  set Type.field VALUE                  assign a field of the first active Type (or a static)
  delete store KEY                      delete one progress-store value
  clear store                           delete every progress-store value
  online true|false                     switch the network on or off
  clock +HOURS                          move the wall clock by HOURS (-HOURS goes back)
  expect store KEY OP VALUE             check a progress-store value
  expect store KEY absent|present       check that a key is missing or set
  expect Type.field[.sub] OP VALUE      check a field (.active, .text, .value, .interactable on objects)
  expect scene INDEX|NAME               check the active scene
  expect log TEXT                       check the log for TEXT (rest of the line, or a "string")
  expect event NAME                     check that an analytics event was sent
  expect sound CUE                      check that a sound cue was played
  dump [FILE]                           write the state as JSON to FILE (standard output without)
  restart                               quit and start again on the same data directory
  quit                                  end the run
OP is one of == != < <= > >=. VALUE is true, false, an integer, a number (1.5, 2e3) or a "string"
(with \" and \\ escapes). Numbers compare as numbers, floats within 1e-4.
)";
}

}  // namespace rk::scenario
