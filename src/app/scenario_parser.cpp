/*
 * Turns the text of a scenario into a Script of typed commands, or into a ParseError with the
 * number and message of the first line that fails. Parse cuts the text into lines, CodeOf drops
 * the comment and checks the strings, and ParseCommand picks a parser by the first word. That
 * parser pulls its arguments from the one Reader of the line, so the order of the reads is the
 * grammar of the command. Errors travel as a thrown Failure up to Parse. The functions after Parse
 * work on values and operators: they print them, compare them and give the help text.
 */
#include "app/scenario_parser.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace rk::scenario {
namespace {

// Thrown by the line parsers below and turned into a ParseError by Parse(); never leaves this file.
struct Failure {
  // Holds no line number, because the parsers don't know theirs; Parse adds it when it catches the
  // failure.
  std::string message;
};

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// ToLiteral and ParseCommand, and an optional tested just before it may be dereferenced after it.
[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

// Goes through Printable so that a stray control byte in the input shows up in the message as \x09
// or the like.
std::string Quoted(std::string_view text) { return "'" + Printable(text) + "'"; }

// Counting '\r' as blank makes files with CRLF line ends work: Parse splits at '\n' alone, and the
// '\r' left at the end of the line is trimmed away.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Returns a view into the same characters, so the result lives no longer than the text it was cut
// from. A string of blanks gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The part of a line before its comment, trimmed. A `#` inside a string is text. Checks that every string
// is closed and uses only the \" and \\ escapes, so the tokenizer can rely on both.
std::string_view CodeOf(std::string_view line) {
  // Starts outside a string and flips at each unescaped quote. That is what tells the # in "a#b"
  // from one that starts a comment.
  bool in_string = false;
  size_t end = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      if (c == '\\') {
        // A backslash as the last character leaves in_string set, so the line is then reported as
        // an unterminated string.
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
  // Strings can't span lines, since Parse hands over one line at a time.
  if (in_string) Fail("unterminated string");
  return Trim(line.substr(0, end));
}

// With s[0] == '"': the index just past the closing quote, or npos.
size_t StringEnd(std::string_view s) {
  // Starts past the opening quote. For "ab" with its quotes, four characters, the closing quote is
  // at 3 and the result is 4, which is also the length of the token.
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
  // Runs between the two outer quotes. A backslash is dropped and the character after it is taken
  // as it is, which is enough because CodeOf has let through just \" and \\.
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\') ++i;
    out += quoted[i];
  }
  return out;
}

// One word of a line. Three shapes occur: a bare word, a whole string (quoted is true), and a path
// with a quoted head, where quoted is false and quoted_head is set.
struct Token {
  std::string text;      // A string's contents, unescaped; otherwise the word itself.
  bool quoted = false;   // Written as "..."; such a token is never a keyword, number or path.
  // A view into the text given to Parse, not a copy, so a Token must not outlive that text.
  std::string_view raw;  // As written, for messages.
  // A path whose first part is a quoted object name: `"Road manager".active` has head "Road manager" and
  // text ".active".
  std::optional<std::string> quoted_head;

  // Matches the whole word, case included. Since a quoted token never matches, a key or an object
  // that is named like a keyword can still be written in quotes.
  bool Is(std::string_view word) const { return !quoted && text == word; }
};

// Splits the code part of a line into words and strings, left to right.
class Reader {
 public:
  // Keeps a view, so the characters behind code must stay alive while the reader and its tokens
  // are in use.
  explicit Reader(std::string_view code) : rest_(code) {}

  // Returns nullopt at the end of the line, and does so again if called again. Otherwise it takes
  // one token off the front of rest_, which is the whole state of the reader.
  std::optional<Token> Next() {
    rest_ = Trim(rest_);
    if (rest_.empty()) return std::nullopt;
    Token token;
    size_t end = 0;
    if (rest_.front() == '"') {
      end = StringEnd(rest_);
      if (end == std::string_view::npos) Fail("unterminated string");
      // After a closing quote come the end, a blank or a dot. So "a"b is an error, and does not
      // split into two tokens.
      if (end < rest_.size() && !IsBlank(rest_[end]) && rest_[end] != '.') {
        Fail("missing space after string " + Printable(rest_.substr(0, end)));
      }
      token.quoted = true;
      token.text = Unescape(rest_.substr(0, end));
      if (end < rest_.size() && rest_[end] == '.') {
        // The string just read was the head of a path. It moves to quoted_head first, and text is
        // then filled with the part from the dot up to the next blank. For "Road manager".active
        // the quote ends at index 14, and text becomes .active.
        token.quoted = false;
        token.quoted_head = std::move(token.text);
        const size_t from = end;
        while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
        token.text = std::string(rest_.substr(from, end - from));
        // Quotes may surround just the head of a path. A later one, as in "A"."B", is refused
        // here, so a blank inside it could not cut the path in two unnoticed.
        if (token.text.find('"') != std::string::npos)
          Fail("unexpected '\"' in " + Quoted(rest_.substr(0, end)));
      }
    } else {
      while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
      token.text = std::string(rest_.substr(0, end));
      if (token.text.find('"') != std::string::npos) Fail("unexpected '\"' in " + Quoted(token.text));
    }
    // Must come before remove_prefix, as it needs the token still at the front of rest_.
    token.raw = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return token;
  }

  // For an argument that must be there. The caller's message is used when the line ends too early,
  // so it normally states the usage of the command.
  Token Require(const std::string& missing_message) {
    std::optional<Token> token = Next();
    if (!token) Fail(missing_message);
    return *std::move(token);
  }

  // Everything not read yet, trimmed.
  std::string_view Rest() const { return Trim(rest_); }

  // Called once a parser has read what it wants. It makes surplus words an error: "click Road
  // manager" fails at manager, and the hint then tells the user to quote the name.
  void ExpectEnd(std::string_view command, std::string_view hint = {}) {
    if (std::optional<Token> extra = Next()) {
      Fail(std::string(command) + ": extra argument " + Quoted(extra->raw) + std::string(hint));
    }
  }

 private:
  // The part of the line not yet read; it shrinks from the front with each token.
  std::string_view rest_;
};

// The form of a word alone, without regard to its size. None means that it is not a number.
enum class NumberSyntax { None, Int, Float };

// [+-]digits is an int; a dot or an exponent makes a float (1.5, .5, 2., 1e3, -2.5E-2).
NumberSyntax Classify(std::string_view s) {
  // Walks once over the word: sign, digits, an optional dot with more digits, an optional
  // exponent. It is a number just when this ends exactly at the end of the word. For -2.5E-2 the
  // mantissa counts two digits and the exponent one, so it is a Float.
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
  // Digits are needed on one side of the dot at least, so "+", "." and "-." are not numbers, while
  // ".5" and "2." are.
  if (mantissa == 0) return NumberSyntax::None;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent mark without digits, as in 1e or 1e+, makes the word no number at all, not the
    // number 1 with something after it.
    if (digits() == 0) return NumberSyntax::None;
    is_float = true;
  }
  if (i != s.size()) return NumberSyntax::None;
  return is_float ? NumberSyntax::Float : NumberSyntax::Int;
}

// std::from_chars takes a leading minus but no plus. Classify has run before, so something like
// +-5 never gets here.
std::string_view WithoutPlus(std::string_view s) { return !s.empty() && s.front() == '+' ? s.substr(1) : s; }

// An unquoted integer that fits an int.
std::optional<int> ToInt(const Token& token) {
  // Classify goes first because from_chars alone would read the 12 of 12abc and stop there. With
  // the form settled, the failure left for it is a value outside the range of int, such as
  // 2147483648.
  if (token.quoted || Classify(token.text) != NumberSyntax::Int) return std::nullopt;
  const std::string_view s = WithoutPlus(token.text);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// An unquoted integer that fits 64 bits.
std::optional<int64_t> ToInt64(const Token& token) {
  if (token.quoted || Classify(token.text) != NumberSyntax::Int) return std::nullopt;
  const std::string_view s = WithoutPlus(token.text);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// An unquoted integer or float that fits a double.
std::optional<double> ToNumber(const Token& token) {
  // Takes integers as well, so "wait 2" gives 2.0. Words such as inf and nan, which from_chars
  // would accept, are stopped by Classify.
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
      // An integer too large for int is not turned into a double. It leaves the switch and is
      // reported as out of range, and a float too large for a double goes the same way.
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

// Compares whole words, so the operator needs blanks around it, and < is not mistaken for the
// start of <=. Returns nullopt for anything else; the callers word the error.
std::optional<CompareOp> ToOp(const Token& token) {
  static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
      {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
      {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
  for (const auto& [text, op] : kOps) {
    if (token.Is(text)) return op;
  }
  return std::nullopt;
}

// Tests ASCII letters by hand, so the result does not depend on the locale, and a name with other
// letters has to be quoted.
bool IsIdentifier(std::string_view s) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.empty() || !alpha(s.front())) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || digit(c); });
}

// An identifier followed by any number of list indices: "candidates", "candidates[2]", "grid[1][0]".
bool IsPathPart(std::string_view s) {
  // Without a bracket, find gives npos: the whole of s is then tested as an identifier, and the
  // line after it empties s, so the loop is skipped.
  const size_t bracket = s.find('[');
  if (!IsIdentifier(s.substr(0, bracket))) return false;
  s.remove_prefix(bracket == std::string_view::npos ? s.size() : bracket);
  // Takes off one [digits] group per round. For grid[1][0] it sees [1][0], then [0], then nothing.
  // Text after a bracket, as in a[1]b, fails because the rest does not start with '['.
  while (!s.empty()) {
    const size_t close = s.find(']');
    // In a group with a digit the closing bracket is at index 2 or later, so close < 2 turns down
    // the empty [].
    if (s.front() != '[' || close == std::string_view::npos || close < 2) return false;
    const std::string_view digits = s.substr(1, close - 1);
    // Nine digits reach at most 999999999, so an accepted index fits a 32-bit int.
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    s.remove_prefix(close + 1);
  }
  return true;
}

// Head.part[.part...]: at least `min_parts` parts joined by dots. The head is a registered type or an object
// name (quoted when it is not an identifier); later parts are identifiers with optional list indices.
std::optional<Path> ToPath(const Token& token, size_t min_parts = 2) {
  if (token.quoted) return std::nullopt;
  Path parts;
  // Splits at the dots. CarSpawner.candidates[2].position gives the three parts CarSpawner,
  // candidates[2] and position; the indices stay in the text of their part.
  std::string_view rest = token.text;
  if (token.quoted_head) {
    if (token.quoted_head->empty() || rest.empty() || rest.front() != '.') return std::nullopt;
    parts.push_back(*token.quoted_head);
    // Drops the dot after the quoted head, so the loop below starts with a plain part. The head
    // skips IsPathPart, which is why it may hold spaces and dots.
    rest.remove_prefix(1);
  }
  while (true) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    // Also catches an empty part, so "A..b", ".b" and "A." are not paths.
    if (!IsPathPart(part)) return std::nullopt;
    parts.emplace_back(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // With the default of 2 a lone name is refused. The arguments of call pass 1, as there a bare
  // object name is enough.
  if (parts.size() < min_parts) return std::nullopt;
  return parts;
}

// A non-empty name: a bare word or a quoted string.
std::string Name(Reader& reader, const std::string& missing_message) {
  // A missing word and an empty string "" get the same message, so the caller has one case to
  // explain.
  Token token = reader.Require(missing_message);
  if (token.text.empty()) Fail(missing_message);
  return std::move(token.text);
}

// A rough test by the look of a word. It decides whether a bad word is reported as a bad path or
// as an unknown keyword; ToPath does the real check, and refuses 1.5, which passes here.
bool IsPathLike(const Token& token) {
  return token.quoted_head.has_value() || (!token.quoted && token.text.find('.') != std::string::npos);
}

// Ordering true against false says nothing a test should rely on.
void CheckBoolOp(const Literal& value, CompareOp op, std::string_view context) {
  if (std::holds_alternative<bool>(value) && op != CompareOp::Eq && op != CompareOp::Ne) {
    Fail(std::string(context) + ": true/false compare only with == or !=");
  }
}

// Zero is allowed, and so is a fraction such as 0.5.
Command ParseWait(Reader& r) {
  const Token t = r.Require("wait needs a number of seconds");
  const std::optional<double> seconds = ToNumber(t);
  if (!seconds) Fail("wait needs a number of seconds, got " + Quoted(t.raw));
  if (*seconds < 0.0) Fail("wait needs seconds >= 0, got " + Quoted(t.raw));
  if (!std::isfinite(*seconds)) Fail("wait needs a finite number of seconds, got " + Quoted(t.raw));
  r.ExpectEnd("wait");
  return Wait{*seconds};
}

Command ParseFrames(Reader& r) {
  const Token t = r.Require("frames needs a number of frames");
  // Read as 64 bits, so a count beyond the range of int is still accepted.
  const std::optional<int64_t> count = ToInt64(t);
  if (!count) Fail("frames needs a whole number of frames (at most 2^63-1), got " + Quoted(t.raw));
  if (*count < 0) Fail("frames needs a count >= 0, got " + Quoted(t.raw));
  r.ExpectEnd("frames");
  return Frames{*count};
}

Command ParseCall(Reader& r) {
  const Token t = r.Require("call needs Type.Operation");
  std::optional<Path> path = ToPath(t);
  // The last part names the operation, so it can't carry an index: A.list[1].Run is accepted and
  // A.list[1] is not.
  if (!path || path->back().find('[') != std::string::npos)
    Fail("call needs Type.Operation or OBJECT[.Component].Operation, got " + Quoted(t.raw));
  std::string operation = std::move(path->back());
  // With the operation taken off, what is left is the target: Shop.Panel.Open becomes the path
  // Shop, Panel and the operation Open. ToPath asked for two parts, so at least one remains.
  path->pop_back();
  Call call{std::move(*path), std::move(operation), {}, {}};
  while (std::optional<Token> arg = r.Next()) {
    // The quoted_head test comes first because the text of "Truck".5 is .5, which would pass as a
    // float. Such a word goes on to ToPath, which refuses it. A name that is quoted as a whole
    // counts as a string value, not as an object.
    const bool value = !arg->quoted_head && (arg->quoted || arg->text == "true" || arg->text == "false" ||
                                             Classify(arg->text) != NumberSyntax::None);
    if (value) {
      call.args.push_back(ToLiteral(*arg, "call"));
      continue;
    }
    std::optional<Path> object = ToPath(*arg, 1);
    if (!object) {
      Fail("call: " + Quoted(arg->raw) +
           " is not a value (true, false, a number or a \"string\") nor an object's name or path");
    }
    // Keeps objects and args in step by index, with an empty path beside each plain value. For the
    // arguments Truck "11", args ends as Truck, 11 and objects as the path Truck and an empty one.
    call.objects.resize(call.args.size());
    call.args.emplace_back(std::string(arg->raw));
    call.objects.push_back(std::move(*object));
  }
  // Fills up the empty paths for values that follow the last object. When a call has no object
  // arguments, objects stays empty, so its size is either zero or that of args.
  if (!call.objects.empty()) call.objects.resize(call.args.size());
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
  // Both ends, 0 and 1, are allowed. Written as a negated range, the test would refuse a NaN too.
  if (!value || !(*value >= 0.0 && *value <= 1.0)) {
    Fail(command + ": " + std::string(axis) + " must be a number in [0,1], got " + Quoted(t.raw));
  }
  return *value;
}

Command ParsePointer(Reader& r, Pointer::Kind kind, const std::string& command) {
  // X and Y are read in two statements because both calls advance the same reader; as arguments of
  // one function call their order would not be fixed.
  const double x = Coordinate(r, command, "X");
  const double y = Coordinate(r, command, "Y");
  r.ExpectEnd(command);
  return Pointer{kind, x, y};
}

Command ParseKey(Reader& r) {
  const std::string usage = "key needs a name and down|up";
  std::string name = Name(r, usage);
  const Token state = r.Require(usage);
  // Checked before the result is built, so that below "not down" can mean up.
  if (!state.Is("down") && !state.Is("up")) Fail("key: expected down or up, got " + Quoted(state.raw));
  r.ExpectEnd("key");
  return Key{std::move(name), state.Is("down")};
}

Command ParseSetStore(Reader& r) {
  const std::string usage = "set store needs KEY int|float|string VALUE";
  std::string key = Name(r, usage);
  const Token type = r.Require(usage);
  // The value is read before the type is looked at, so a line that is too short gets the usage
  // message even if its type is wrong too.
  const Token value = r.Require(usage);
  // Starts as Int, so the int branch sets just the value, while the other two set the type as
  // well.
  SetStore set{std::move(key), SetStore::ValueType::Int, {}};
  if (type.Is("int")) {
    const std::optional<int> v = ToInt(value);
    if (!v) Fail("set store: int value must be a 32-bit integer, got " + Quoted(value.raw));
    set.value = *v;
  } else if (type.Is("float")) {
    const std::optional<double> v = ToNumber(value);
    if (!v) Fail("set store: float value must be a number, got " + Quoted(value.raw));
    // The value is parsed as a double, so 1e39 is a valid number here but beyond FLT_MAX, and is
    // refused. An integer such as 3 is accepted for this type and kept as the double 3.0.
    if (!(std::fabs(*v) <= FLT_MAX))
      Fail("set store: float value " + Quoted(value.raw) +
           " is out of the range of a stored float (+-3.4e38)");
    set.type = SetStore::ValueType::Float;
    set.value = *v;
  } else if (type.Is("string")) {
    // Quotes are required even for a single word, so 5 and "5" can't be confused.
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
  // Matches just the whole word store. A path that begins with it, such as store.count, has
  // different text and goes on to the field branch.
  if (target.Is("store")) return ParseSetStore(r);
  if (!IsPathLike(target)) Fail("set: expected store or Type.field, got " + Quoted(target.raw));
  std::optional<Path> path = ToPath(target);
  if (!path) Fail("set: bad Type.field path " + Quoted(target.raw));
  // The path is moved out first, so the messages use target, which still has its own text. "set
  // DailyReward.rewards[3].coins 500" gives the parts DailyReward, rewards[3], coins and the int
  // 500.
  SetField set{std::move(*path), ToLiteral(r.Require("set " + target.text + " needs a value"), "set")};
  r.ExpectEnd("set");
  return set;
}

Command ParseDelete(Reader& r) {
  const Token t = r.Require("delete needs 'store KEY'");
  // The word store is demanded although nothing else can be deleted, which keeps the form in line
  // with "set store" and "clear store".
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

Command ParseFocus(Reader& r) {
  const Token t = r.Require("focus needs true or false");
  // Both words are checked here, so the comparison with true below can't take a misspelt word for
  // false.
  if (!t.Is("true") && !t.Is("false")) Fail("focus needs true or false, got " + Quoted(t.raw));
  r.ExpectEnd("focus");
  return Focus{t.Is("true")};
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
  // The sign is required to make plain that the hours are an offset and not a time of day: 24
  // fails and +24 passes. Reading front() is fine since a word that parsed as a number is not
  // empty.
  if (!hours || (t.text.front() != '+' && t.text.front() != '-')) Fail(usage + ", got " + Quoted(t.raw));
  // The wall clock spans about 1677..2262 (nanoseconds in 64 bits); a century either way is plenty.
  constexpr double kMaxHours = 100.0 * 366.0 * 24.0;
  // kMaxHours works out at 878400, and exactly that many hours either way are still accepted.
  if (!(std::fabs(*hours) <= kMaxHours))
    Fail("clock: " + Quoted(t.raw) + " hours is more than a century (" +
         std::to_string(static_cast<int>(kMaxHours)) + " hours)");
  r.ExpectEnd("clock");
  return Clock{*hours};
}

// The ad commands' words, parsed in scenario_ads.cpp.
std::vector<std::string> Words(Reader& r) {
  std::vector<std::string> words;
  while (std::optional<Token> t = r.Next()) words.push_back(t->quoted ? "\"" + t->text + "\"" : t->text);
  return words;
}

Command ParseAds(Reader& r) {
  // The result holds either the command or a message. The message is turned into a Failure here,
  // so these commands report errors in the same way as the others.
  auto parsed = ParseAdsWords(Words(r));
  if (auto* error = std::get_if<std::string>(&parsed)) Fail(*error);
  return std::get<AdsCommand>(parsed);
}

Command ParsePad(Reader& r) {
  auto parsed = ParsePadWords(Words(r));
  if (auto* error = std::get_if<std::string>(&parsed)) Fail(*error);
  return std::get<PadCommand>(parsed);
}

Command ParseSecondFinger(Reader& r, SecondFinger::Kind kind, const std::string& command) {
  SecondFinger finger{kind};
  // Lifting the finger takes no position, so x and y keep their initial values, and a coordinate
  // after release2 is an extra argument.
  if (kind != SecondFinger::Kind::Release) {
    finger.x = Coordinate(r, command, "X");
    finger.y = Coordinate(r, command, "Y");
  }
  r.ExpectEnd(command);
  return finger;
}

Command ParseExpectAd(Reader& r) {
  auto parsed = ParseExpectAdWords(Words(r));
  if (auto* error = std::get_if<std::string>(&parsed)) Fail(*error);
  return std::get<ExpectAd>(parsed);
}

Command ParseExpectStore(Reader& r) {
  const std::string usage = "expect store needs KEY OP VALUE or KEY absent|present";
  std::string key = Name(r, usage);
  const Token t = r.Require(usage);
  // Looked for before the operators, because these two words end the command and take no value.
  if (t.Is("absent") || t.Is("present")) {
    r.ExpectEnd("expect store");
    return ExpectStorePresence{std::move(key), t.Is("present")};
  }
  const std::optional<CompareOp> op = ToOp(t);
  if (!op) Fail("expect store: unknown operator " + Quoted(t.raw));
  ExpectStore expect{
      std::move(key), *op,
      ToLiteral(r.Require("expect store needs a value after " + ToString(*op)), "expect store")};
  // Needs both the operator and the literal, so it comes after they are read: "expect store K <
  // true" fails here, while == and != pass.
  CheckBoolOp(expect.value, expect.op, "expect store");
  r.ExpectEnd("expect store");
  return expect;
}

Command ParseExpectScene(Reader& r) {
  const std::string usage = "expect scene needs an index or a name";
  const Token t = r.Require(usage);
  r.ExpectEnd("expect scene");
  // Quotes decide between name and index: "3" in quotes is a scene with that name, a bare 3 is an
  // index. A bare 1.5 or -1 looks like a number, so it is refused and not taken for a name.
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
  // Takes the text in one piece, not by tokens, so runs of spaces inside it are kept. CodeOf has
  // already cut off a comment, so text with a # needs quotes.
  const std::string_view rest = r.Rest();
  std::string text(rest);
  // The quotes are removed just when the string ends where the line does. In "a" and "b" the first
  // string ends early, so the text is searched for with its quotes.
  if (!rest.empty() && rest.front() == '"' && StringEnd(rest) == rest.size()) text = Unescape(rest);
  if (text.empty()) Fail("expect log needs text");
  return ExpectLog{std::move(text)};
}

Command ParseExpectField(Reader& r, const Token& target) {
  // The target word was read by ParseExpect and is passed in, as the reader can't step back. The
  // reader now stands at the operator.
  std::optional<Path> path = ToPath(target);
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

Command ParseExpectSound(Reader& r) {
  // Without a count the field stays nullopt, which is different from 0: the first asks whether the
  // cue was heard, the second whether it was not.
  ExpectSound expect{Name(r, "expect sound needs a cue"), std::nullopt};
  if (std::optional<Token> word = r.Next()) {
    if (!word->Is("count")) Fail("expect sound: expected 'count N' after the cue, got " + Quoted(word->raw));
    const Token n = r.Require("expect sound CUE count needs a number");
    const std::optional<int> count = ToInt(n);
    if (!count || *count < 0) Fail("expect sound CUE count needs a whole number >= 0, got " + Quoted(n.raw));
    expect.count = *count;
  }
  r.ExpectEnd("expect sound");
  return expect;
}

Command ParseExpect(Reader& r) {
  const std::string kinds = "store, scene, log, event, sound, no sound, opened, vibrated or a path";
  const Token what = r.Require("expect needs " + kinds);
  // Keywords are tried before paths. A clash is not possible, since a keyword has no dot and an
  // unquoted path has at least one.
  if (what.Is("store")) return ParseExpectStore(r);
  if (what.Is("ad")) return ParseExpectAd(r);
  if (what.Is("scene")) return ParseExpectScene(r);
  if (what.Is("log")) return ParseExpectLog(r);
  if (what.Is("event")) {
    ExpectEvent expect{Name(r, "expect event needs a name")};
    r.ExpectEnd("expect event");
    return expect;
  }
  if (what.Is("sound")) return ParseExpectSound(r);
  if (what.Is("no")) {
    const Token t = r.Require("expect no needs 'sound CUE'");
    if (!t.Is("sound")) Fail("expect no: expected sound, got " + Quoted(t.raw));
    // Built as a count of 0, so "expect no sound horn" gives the same command as "expect sound
    // horn count 0".
    ExpectSound expect{Name(r, "expect no sound needs a cue"), 0};
    r.ExpectEnd("expect no sound");
    return expect;
  }
  if (what.Is("opened")) {
    const Token t = r.Require("expect opened needs a \"URL\"");
    // The quotes also protect a # in the address, which would otherwise start a comment.
    if (!t.quoted || t.text.empty())
      Fail("expect opened needs a quoted, non-empty \"URL\", got " + Quoted(t.raw));
    r.ExpectEnd("expect opened");
    return ExpectOpened{t.text};
  }
  if (what.Is("vibrated")) {
    const Token t = r.Require("expect vibrated needs a count");
    const std::optional<int> count = ToInt(t);
    if (!count || *count < 0) Fail("expect vibrated needs a whole number >= 0, got " + Quoted(t.raw));
    r.ExpectEnd("expect vibrated");
    return ExpectVibrated{*count};
  }
  if (IsPathLike(what)) return ParseExpectField(r, what);
  Fail("expect: unknown check " + Quoted(what.raw) + " (" + kinds + ")");
}

Command ParseSpawn(Reader& r) {
  const std::string usage = "spawn needs TEMPLATE X Y Z";
  std::string templ = Name(r, usage);
  double xyz[3] = {};
  // Reads X, Y and Z in the order written. Unlike the pointer commands it sets no range, so
  // negative values are fine.
  for (double& v : xyz) {
    const Token t = r.Require(usage);
    const std::optional<double> n = ToNumber(t);
    if (!n) Fail("spawn: coordinates must be numbers, got " + Quoted(t.raw));
    v = *n;
  }
  r.ExpectEnd("spawn");
  return Spawn{std::move(templ), xyz[0], xyz[1], xyz[2]};
}

Command ParseHold(Reader& r) {
  // The true means pressed; ParseRelease makes the same command with false to lift the button
  // again.
  Hold hold{Name(r, "hold needs the name of a hold button"), true};
  r.ExpectEnd("hold", " (quote names with spaces)");
  return hold;
}

// `release` lifts the pointer; `release NAME` lifts a held button.
Command ParseRelease(Reader& r) {
  std::optional<Token> name = r.Next();
  // An end of line here is a form of its own and not an error, hence Next and not Require.
  if (!name) return Release{};
  if (name->text.empty()) Fail("release: empty button name");
  r.ExpectEnd("release", " (quote names with spaces)");
  return Hold{name->text, false};
}

Command ParseDevice(Reader& r) {
  const std::string usage = "device needs api N, model \"TEXT\" or memory MB";
  const Token what = r.Require(usage);
  const Token value = r.Require(usage);
  DeviceSetting setting;
  // Both settings take a whole number and share number; kind tells them apart, and text is used
  // for the model alone.
  if (what.Is("api") || what.Is("memory")) {
    const std::optional<int> n = ToInt(value);
    if (!n || *n < 0) Fail("device " + what.text + " needs a whole number >= 0, got " + Quoted(value.raw));
    setting.kind = what.Is("api") ? DeviceSetting::Kind::Api : DeviceSetting::Kind::Memory;
    setting.number = *n;
  } else if (what.Is("model")) {
    if (!value.quoted) Fail("device model needs a quoted \"TEXT\", got " + Quoted(value.raw));
    setting.kind = DeviceSetting::Kind::Model;
    setting.text = value.text;
  } else {
    Fail("device: unknown setting " + Quoted(what.raw) + " (api, model or memory)");
  }
  r.ExpectEnd("device");
  return setting;
}

Command ParseDump(Reader& r) {
  Dump dump;
  // The file is optional. Without one, dump.file keeps its initial value.
  if (std::optional<Token> file = r.Next()) {
    if (file->text.empty()) Fail("dump: empty file name");
    dump.file = file->text;
  }
  r.ExpectEnd("dump");
  return dump;
}

// For commands without arguments. T is the command type and must be constructible from empty
// braces and convertible to Command.
template <typename T>
Command ParseBare(Reader& r, std::string_view command) {
  r.ExpectEnd(command);
  return T{};
}

Command ParseCommand(Reader& r) {
  const Token t = r.Require("empty line");
  // A quoted first word becomes an empty name, which matches none below, so "wait" 2 is an unknown
  // command. For the known ones, c also serves as the name in messages.
  const std::string c = t.quoted ? std::string() : t.text;
  if (c == "wait") return ParseWait(r);
  if (c == "frames") return ParseFrames(r);
  if (c == "call") return ParseCall(r);
  if (c == "click") return ParseClick(r);
  if (c == "tap") return ParsePointer(r, Pointer::Kind::Tap, c);
  if (c == "press") return ParsePointer(r, Pointer::Kind::Press, c);
  if (c == "move") return ParsePointer(r, Pointer::Kind::Move, c);
  if (c == "release") return ParseRelease(r);
  if (c == "press2") return ParseSecondFinger(r, SecondFinger::Kind::Press, c);
  if (c == "move2") return ParseSecondFinger(r, SecondFinger::Kind::Move, c);
  if (c == "release2") return ParseSecondFinger(r, SecondFinger::Kind::Release, c);
  if (c == "pad") return ParsePad(r);
  if (c == "hold") return ParseHold(r);
  if (c == "spawn") return ParseSpawn(r);
  if (c == "device") return ParseDevice(r);
  if (c == "ads") return ParseAds(r);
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
  if (c == "focus") return ParseFocus(r);
  // A new command needs a line above and an entry in Help, which is kept by hand.
  Fail("unknown command " + Quoted(t.raw));
}

}  // namespace

std::variant<Script, ParseError> Parse(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Some editors put this mark at the start of a UTF-8 file. Left in, it would stick to the first
  // word and make it an unknown command. For text shorter than the mark, substr just gives what
  // there is.
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  Script script;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank lines and comments are skipped, so the number agrees with what an
    // editor shows.
    ++number;
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // The line is taken off before it is parsed, so the continue below can't repeat it for ever.
    // The last line may lack its '\n'; then the whole rest is removed.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    try {
      const std::string_view code = CodeOf(line);
      // Blank lines and pure comments add nothing to the script, so ParseCommand gets at least one
      // word.
      if (code.empty()) continue;
      Reader reader(code);
      Command command = ParseCommand(reader);
      // The code is copied into a string because the view points into the caller's text, which the
      // Script may outlive.
      script.lines.push_back(Line{number, std::string(code), std::move(command)});
    } catch (const Failure& failure) {
      // Stops at the first bad line and gives up the commands read so far, so the caller never
      // gets part of a script. Exceptions of other types pass through.
      return ParseError{number, failure.message};
    }
  }
  return script;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters.
    // As unsigned they are copied as they are, which leaves UTF-8 text readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      // High digit first: a tab, 0x09, becomes \x09.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Gives the spelling that ToOp reads, so a message shows the operator as the user typed it.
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
  // Reached just for a value outside the enumerators.
  return "?";
}

std::string LiteralToString(const Literal& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&value)) {
    char buffer[64];
    // Writes the shortest digits that read back as the same double, at most 24 characters, so the
    // buffer is large enough and the result needs no error check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
    std::string text(buffer, result.ptr);
    // Keeps a double apart from an int: 2.0 is written as 2 and gets .0 added. The set holds a
    // dot, the e of an exponent and letters of inf and nan, so those forms stay unchanged.
    if (text.find_first_of(".eni") == std::string::npos) text += ".0";
    return text;
  }
  std::string text = "\"";
  for (const char c : std::get<std::string>(value)) {
    // Escapes the same two characters that CodeOf allows after a backslash, so the output can be
    // read back as a string token.
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

// Reduces both values to an order of -1, 0 or 1 and then applies op to it. A false result has two
// meanings, failed or not comparable, and mismatch, which may be null, tells them apart.
bool Compare(const Literal& actual, CompareOp op, const Literal& expected, bool* mismatch) {
  if (mismatch != nullptr) *mismatch = false;
  auto is_number = [](const Literal& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<double>(v);
  };
  // Call it just for values that pass is_number; for others std::get would throw.
  auto as_double = [](const Literal& v) {
    return std::holds_alternative<int>(v) ? static_cast<double>(std::get<int>(v)) : std::get<double>(v);
  };
  // -1, 0 or 1 for actual before, equal to or after expected.
  int order = 0;
  if (std::holds_alternative<int>(actual) && std::holds_alternative<int>(expected)) {
    const int a = std::get<int>(actual), e = std::get<int>(expected);
    // Two ints compare exactly. The difference of two comparisons gives the sign without a - e,
    // which could overflow for large values of opposite sign.
    order = (a > e) - (a < e);
  } else if (is_number(actual) && is_number(expected)) {
    const double a = as_double(actual), e = as_double(expected);
    // NaN has no order, so != holds and the other five operators fail. This is not a mismatch,
    // since both sides are numbers.
    if (std::isnan(a) || std::isnan(e)) return op == CompareOp::Ne;
    // An infinity compares exactly: a tolerance scaled by it would make everything equal.
    const double tolerance =
        (std::isinf(a) || std::isinf(e)) ? 0.0 : std::max(1e-4, 1e-6 * std::max(std::fabs(a), std::fabs(e)));
    // Values within the tolerance count as equal for all six operators, so 0.99995 < 1.0 is false
    // and <= is true. Near a million the tolerance is about 1, so 1000000.5 equals 1000000. The a
    // == e test is needed for two equal infinities, whose difference is NaN.
    order = (a == e || std::fabs(a - e) <= tolerance) ? 0 : (a < e ? -1 : 1);
  } else if (std::holds_alternative<std::string>(actual) && std::holds_alternative<std::string>(expected)) {
    const int c = std::get<std::string>(actual).compare(std::get<std::string>(expected));
    // compare() promises just the sign of its result, so it is reduced to -1, 0 or 1. The order is
    // by character code, with capitals before small letters.
    order = (c > 0) - (c < 0);
  } else if (std::holds_alternative<bool>(actual) && std::holds_alternative<bool>(expected)) {
    // false comes before true. CheckBoolOp keeps ordering operators on bool literals out of parsed
    // checks, but a direct caller can still use them.
    order = static_cast<int>(std::get<bool>(actual)) - static_cast<int>(std::get<bool>(expected));
  } else {
    // A number against a string, for example, is a mismatch. The result is false even for !=, so a
    // check on the wrong type can't pass by accident.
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
  // A raw string, so the backslashes and quotes below are printed as they stand. The text must not
  // contain a closing parenthesis followed directly by a double quote, as that would end it.
  return R"(Scenario commands (one a line; # starts a comment; names and keys may be "quoted strings"):
  wait S                                run frames for S seconds (game time follows the time scale)
  frames N                              run N frames
  call PATH.Operation [VALUE...]        invoke an operation on the first active Type, or on a component
                                        of a named object (active or not): call "Road manager".Spawn;
                                        an object argument is a NAME or a PATH:
                                        call ObjectPool.addToStorage Truck "11"
  click OBJECT                          click the named button (press and release at its centre), one frame
  tap X Y                               press and release the pointer at X Y (0..1, origin top-left), one frame
  press X Y                             put the pointer down at X Y (applied with the next frame)
  move X Y                              move the held pointer to X Y
  release                               lift the pointer
  hold NAME / release NAME              press / lift the on-screen hold button NAME (any number at once)
  press2 X Y / move2 X Y / release2     a second finger on the screen, held beside the pointer
  pad connect | disconnect              plug a virtual game controller in / pull it out
  pad BUTTON down|up                    a pad button (a b x y back start leftshoulder dpleft ...)
  pad AXIS VALUE                        a pad axis: leftx lefty rightx righty -1..1, lefttrigger righttrigger 0..1
  key NAME down|up                      press or release a key (through the key bindings, as the keyboard)
  set store KEY int|float|string VALUE  write a progress-store value
  set PATH VALUE                        assign the field PATH names (see PATH below)
  spawn TEMPLATE X Y Z                  place a copy of a registered template at a world position
  delete store KEY                      delete one progress-store value
  clear store                           delete every progress-store value
  online true|false                     switch the network on or off
  clock +HOURS                          move the wall clock by HOURS (-HOURS goes back; a century at most)
  device api N | model "TEXT" | memory MB   what the device reports
  ads fill true|false                   the simulated ad network fills loads, or never does
  ads watch | close | earn twice        the next full-screen ad: watched to the end, closed early (or
                                        the one on screen closed now), or its reward reported twice
  expect store KEY OP VALUE             check a progress-store value
  expect store KEY absent|present       check that a key is missing or set
  expect PATH OP VALUE                  check the value PATH names
  expect scene INDEX|NAME               check the active scene
  expect log TEXT                       check the log for TEXT (rest of the line, or a "string")
  expect event NAME                     check that an analytics event was sent
  expect sound CUE                      check that a sound cue was heard
  expect sound CUE count N              check that it was heard exactly N times so far
  expect no sound CUE                   check that it was never heard so far
  expect opened "URL"                   check that the device was asked to open the address
  expect vibrated N                     check the number of vibrations asked for so far
  expect ad banner|native|interstitial|rewarded shown   check an ad on screen (banners) or shown so far
  dump [FILE]                           write the state as JSON to FILE (standard output without)
  restart                               quit and start again on the same data directory
  quit                                  end the run
  focus true|false                      the window gains or loses the focus (losing it pauses a run), one frame
PATH starts at a Type (its static, or its first active instance), or at an object NAME (active or not;
"quoted" when it has spaces), then .field, .Component (a component on an object), [i] for list elements,
and on any object .position.x|y|z, .localPosition.x|y|z, .rotation.x|y|z (degrees), .active, .activeSelf,
.name, .tag, .text (its own or its first child's Text), .value, .interactable; an entry of a list of
records has its fields (.coins), read and set in place:
  expect CarSpawner.candidates[2].position.z == 0     expect "Road manager".active == false
  set DailyReward.rewards[3].coins 500                expect ObjectPool.cars[0].storage == 2
OP is one of == != < <= > >=. VALUE is true, false, an integer, a number (1.5, 2e3) or a "string"
(with \" and \\ escapes). Numbers compare as numbers, floats within 1e-4; infinities compare exactly.
)";
}

}  // namespace rk::scenario
