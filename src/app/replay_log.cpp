/*
 * Writes and reads the line-based text of a replay file, and moves the progress store in and out
 * of its snapshots. ReplayHeader, ReplayInputLine and ReplayStoreLine produce the text, and
 * ParseReplay reads it back, so a change of format has to be made on both sides. A store travels
 * as a list of entries in key order: SnapshotStore takes it, StoreToJson and StoreFromJson carry
 * it through a single line, RestoreStore puts it back and StoreDifference compares two of them.
 * Malformed input comes back as a message naming the problem.
 */
#include "app/replay_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/utf8_text.h"
#include "platform/input/key_names.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

// ParseReplay compares the first non-empty line with this whole text, so changing the number makes
// existing files unreadable.
constexpr std::string_view kMagic = "rickshaw-replay 1";

// Splits off the next blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    // An empty word means the line has run out; ParseNumber refuses it, so missing fields need no
    // test of their own.
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  // Drops just the one blank after the word: "c 12 hold left" yields "c", then "12", and leaves
  // "hold left". Blanks inside the remainder survive, which commands, scene names and key names
  // depend on.
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

// The whole word has to be the number: for "12x" from_chars stops at the x and the end test fails.
// Values too large for T and a leading plus sign are refused as well.
template <class T>
bool ParseNumber(std::string_view s, T* out) {
  if (s.empty()) return false;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// A number that means something as a position, a tilt or a step: from_chars also reads "inf" and "nan".
template <class T>
bool ParseFinite(std::string_view s, T* out) {
  return ParseNumber(s, out) && std::isfinite(*out);
}

// JSON holds only UTF-8 text and finite numbers, while the store holds any bytes and any float bits. A key or
// string that is not UTF-8 is written as hex ("key-bytes", "string-bytes"), a float that is not finite as its
// bits ("float-bits"), so every snapshot reads back exactly.
nlohmann::json StoreToJson(const std::vector<ReplayStoreEntry>& entries) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& e : entries) {
    nlohmann::json v = nlohmann::json::object();
    switch (e.type) {
      case ReplayStoreEntry::Type::Int:
        v["int"] = e.i;
        break;
      case ReplayStoreEntry::Type::Float:
        if (std::isfinite(e.f)) {
          // The float is widened to a double without loss, and the digits written restore that
          // double, so the cast in EntryFromJson gives back the same float.
          v["float"] = e.f;
        } else {
          uint32_t bits = 0;
          // Copying the bits preserves which NaN it was, as well as the sign of an infinity.
          std::memcpy(&bits, &e.f, sizeof bits);
          v["float-bits"] = bits;
        }
        break;
      case ReplayStoreEntry::Type::String:
        if (IsValidUtf8(e.s))
          v["string"] = e.s;
        else
          v["string-bytes"] = HexBytes(e.s);
        break;
    }
    if (IsValidUtf8(e.key)) {
      j[e.key] = std::move(v);
    } else {
      // The real key goes into the value; the member's name is then only a readable label, which
      // EntryFromJson ignores.
      v["key-bytes"] = HexBytes(e.key);
      j[MarkInvalidUtf8(e.key)] = std::move(v);
    }
  }
  return j;
}

// A whole JSON number within the range of `T`.
template <class T>
std::optional<T> WholeIn(const nlohmann::json& v) {
  // The parser stores non-negative whole numbers as unsigned and negative ones as signed, and
  // is_number_integer is true for both, so unsigned is tested first. For int32_t, 3000000000
  // exceeds 2147483647 and is refused; for uint32_t, -1 reaches the second branch and fails its
  // lower bound. A number written as 1.0 counts as a float and is refused too.
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    if (n <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(n);
  } else if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    if (n >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
        n <= static_cast<int64_t>(std::numeric_limits<T>::max()))
      return static_cast<T>(n);
  }
  return std::nullopt;
}

// Reads one snapshot entry; the error says what is wrong with it.
std::string EntryFromJson(const std::string& key, const nlohmann::json& v, ReplayStoreEntry* e) {
  if (!v.is_object()) return "not an object";
  if (v.contains("key-bytes")) {
    const auto& hex = v["key-bytes"];
    const auto bytes = hex.is_string() ? FromHexBytes(hex.get<std::string>()) : std::nullopt;
    if (!bytes) return "key-bytes is not hex";
    e->key = *bytes;
  } else {
    e->key = key;
  }
  if (v.contains("int")) {
    const auto n = WholeIn<int32_t>(v["int"]);
    if (!n) return "int is not a whole number from -2147483648 to 2147483647";
    e->type = ReplayStoreEntry::Type::Int;
    e->i = *n;
  } else if (v.contains("float")) {
    const auto& x = v["float"];
    if (!x.is_number()) return "float is not a number";
    const auto d = x.get<double>();
    // Tested before the cast, because converting a double outside the float range is undefined.
    // 1e39 is refused, as the largest float is about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return "float is out of the float range";
    e->type = ReplayStoreEntry::Type::Float;
    e->f = static_cast<float>(d);
  } else if (v.contains("float-bits")) {
    const auto bits = WholeIn<uint32_t>(v["float-bits"]);
    if (!bits) return "float-bits is not a 32-bit whole number";
    e->type = ReplayStoreEntry::Type::Float;
    // Restores the exact bits that StoreToJson wrote for an infinity or a NaN.
    std::memcpy(&e->f, &*bits, sizeof e->f);
  } else if (v.contains("string") && v["string"].is_string()) {
    e->type = ReplayStoreEntry::Type::String;
    e->s = v["string"].get<std::string>();
  } else if (v.contains("string-bytes")) {
    const auto& hex = v["string-bytes"];
    const auto bytes = hex.is_string() ? FromHexBytes(hex.get<std::string>()) : std::nullopt;
    if (!bytes) return "string-bytes is not hex";
    e->type = ReplayStoreEntry::Type::String;
    e->s = *bytes;
  } else {
    return "no int, float or string value";
  }
  return {};
}

// Reads a snapshot; the error names the entry and its problem.
std::string StoreFromJson(std::string_view text, std::vector<ReplayStoreEntry>* out) {
  // With exceptions off, broken JSON yields a discarded value, which is not an object and so fails
  // the next test.
  const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return "bad store snapshot";
  out->clear();
  for (const auto& [key, v] : j.items()) {
    // A fresh entry each time leaves the fields its type does not use at their initial values,
    // which the comparison of entries relies on.
    ReplayStoreEntry e;
    if (std::string why = EntryFromJson(key, v, &e); !why.empty())
      return fmt::format("bad store snapshot: key \"{}\": {}", MarkInvalidUtf8(key), why);
    out->push_back(std::move(e));
  }
  // Snapshots are compared in key order, and a key holds one value: "key-bytes" could name a key twice.
  std::sort(out->begin(), out->end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  // After the sort equal keys are neighbours, so one pass finds them. Starting at 1 also covers an
  // empty snapshot.
  for (size_t i = 1; i < out->size(); ++i)
    if ((*out)[i].key == (*out)[i - 1].key)
      return fmt::format("bad store snapshot: key \"{}\" appears twice", MarkInvalidUtf8((*out)[i].key));
  return {};
}

// The type is spelled out because fmt prints the float 1 as "1", and a key that changed from int
// to float would otherwise show the same text on both sides.
std::string EntryText(const ReplayStoreEntry& e) {
  switch (e.type) {
    case ReplayStoreEntry::Type::Int:
      return fmt::format("{} (int)", e.i);
    case ReplayStoreEntry::Type::Float:
      return fmt::format("{} (float)", e.f);
    case ReplayStoreEntry::Type::String:
      return fmt::format("\"{}\" (string)", e.s);
  }
  return {};
}

// Parses an input record (after "e FRAME ").
bool ParseInput(std::string_view rest, ReplayInput* in) {
  // The fields are read in the order ReplayInputLine writes them, and && keeps that order from
  // left to right. "down 100 250.5 0" gives x 100, y 250.5 and code 0. The closing rest.empty()
  // refuses words left over after the last field.
  const std::string_view kind = NextWord(rest);
  if (kind == "down" || kind == "up") {
    in->kind = kind == "down" ? ReplayInput::Kind::Down : ReplayInput::Kind::Up;
    return ParseFinite(NextWord(rest), &in->x) && ParseFinite(NextWord(rest), &in->y) &&
           ParseNumber(NextWord(rest), &in->code) && rest.empty();
  }
  if (kind == "move") {
    in->kind = ReplayInput::Kind::Move;
    return ParseFinite(NextWord(rest), &in->x) && ParseFinite(NextWord(rest), &in->y) && rest.empty();
  }
  if (kind == "tilt") {
    in->kind = ReplayInput::Kind::Tilt;
    return ParseFinite(NextWord(rest), &in->x) && rest.empty();
  }
  if (kind == "key") {
    const std::string_view dir = NextWord(rest);
    if (dir != "down" && dir != "up") return false;
    in->kind = dir == "down" ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp;
    // Key names may hold a blank ("left shift"): the rest of the line is the name.
    const auto index = KeyIndex(rest);
    // An unknown name rejects the record, so renaming a key makes recordings that use the old name
    // unreadable.
    if (!index) return false;
    in->code = *index;
    return true;
  }
  return false;
}

}  // namespace

// Floats are compared by their bits, so a NaN equals its own copy and +0 differs from -0. All
// value fields count whatever the type, so those an entry does not use must keep their initial
// values.
bool ReplayStoreEntry::operator==(const ReplayStoreEntry& o) const {
  uint32_t a = 0, b = 0;
  std::memcpy(&a, &f, sizeof a);
  std::memcpy(&b, &o.f, sizeof b);
  return key == o.key && type == o.type && i == o.i && a == b && s == o.s;
}

double ReplayLog::StepOf(uint64_t index) const {
  // `index` counts from 1. A frame without a step of its own, or outside the log, falls through to
  // the header's step.
  if (index >= 1 && index <= frames.size() && frames[index - 1].dt) return *frames[index - 1].dt;
  return dt;
}

std::string ReplayHeader(const ReplayLog& log) {
  std::string s = std::string(kMagic) + "\n";
  s += fmt::format("option seed {}\n", log.seed);
  // fmt's plain {} writes the shortest digits that read back as the same double, so a step of 1/60
  // survives exactly.
  s += fmt::format("option dt {}\n", log.dt);
  // Unset options are left out and the parser keeps their defaults, so `online` retains its third
  // state of not being forced.
  if (!log.scene.empty()) s += fmt::format("option scene {}\n", log.scene);
  if (log.online) s += fmt::format("option online {}\n", *log.online ? "true" : "false");
  if (!log.clock.empty()) s += fmt::format("option clock {}\n", log.clock);
  s += ReplayStoreLine("store-start", log.start_store);
  return s;
}

std::string ReplayInputLine(uint64_t frame, const ReplayInput& in) {
  switch (in.kind) {
    case ReplayInput::Kind::Down:
      return fmt::format("e {} down {} {} {}\n", frame, in.x, in.y, in.code);
    case ReplayInput::Kind::Up:
      return fmt::format("e {} up {} {} {}\n", frame, in.x, in.y, in.code);
    case ReplayInput::Kind::Move:
      return fmt::format("e {} move {} {}\n", frame, in.x, in.y);
    case ReplayInput::Kind::Tilt:
      return fmt::format("e {} tilt {}\n", frame, in.x);
    case ReplayInput::Kind::KeyDown:
      // The name is written instead of the index, so the file does not depend on how keys are
      // numbered. It comes last because it may contain blanks.
      return fmt::format("e {} key down {}\n", frame, KeyName(in.code));
    case ReplayInput::Kind::KeyUp:
      return fmt::format("e {} key up {}\n", frame, KeyName(in.code));
  }
  return {};
}

std::string ReplayStoreLine(std::string_view tag, const std::vector<ReplayStoreEntry>& entries) {
  // dump() without an indent stays on one line and escapes line breaks inside strings, as the
  // line-based format requires. It throws on text that is not UTF-8, which is why StoreToJson
  // turns such bytes into hex.
  return fmt::format("{} {}\n", tag, StoreToJson(entries).dump());
}

// Works through the text once, cutting lines off its front, and returns at the first bad one.
// Frame records carry their own number, so they are placed by index instead of by position in the
// file.
std::variant<ReplayLog, std::string> ParseReplay(std::string_view text, std::string_view file) {
  ReplayLog log;
  int number = 0;
  bool saw_magic = false, saw_frames = false, saw_end_store = false;
  const auto error = [&number, file](std::string_view what) {
    return file.empty() ? fmt::format("line {}: {}", number, what)
                        : fmt::format("{}:{}: {}", file, number, what);
  };
  const auto whole_file_error = [file](std::string_view what) {
    return file.empty() ? std::string(what) : fmt::format("{}: {}", file, what);
  };
  // The recorder writes a hash line of at least 20 bytes for every frame, so a file cannot hold more frames
  // than it has bytes: a larger number is refused before anything is allocated for it.
  const uint64_t file_bytes = text.size(), max_frames = file_bytes;
  // Frame records come in frame order; frames without records in between are plain frames.
  const auto frame_at = [&log, max_frames](uint64_t index) -> ReplayFrame* {
    // Frames count from 1, so 0 has no slot; index - 1 would wrap around.
    if (index == 0 || index > max_frames) return nullptr;
    // Resizing may move the frames, so the returned pointer is good only until the next call.
    if (log.frames.size() < index) log.frames.resize(index);
    return &log.frames[index - 1];
  };
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    // Without a final newline eol is npos, and substr then takes everything that is left.
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    // Counted before blank lines are skipped, so that messages give the line's real place in the
    // file.
    ++number;
    // Accepts files whose line ends have become CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!saw_magic) {
      if (line != kMagic) return error("not a replay file (expected \"rickshaw-replay 1\")");
      saw_magic = true;
      continue;
    }
    std::string_view rest = line;
    const std::string_view tag = NextWord(rest);
    if (tag == "option") {
      const std::string_view name = NextWord(rest);
      // Scene and clock take the remainder as it stands, blanks included, and leave this true. For
      // online, the assignment runs only once the word has proved to be true or false.
      bool ok = true;
      if (name == "seed")
        ok = ParseNumber(rest, &log.seed);
      else if (name == "dt")
        ok = ParseFinite(rest, &log.dt) && log.dt > 0.0;
      else if (name == "scene")
        log.scene = std::string(rest);
      else if (name == "online")
        ok = (rest == "true" || rest == "false") && (log.online = rest == "true", true);
      else if (name == "clock")
        log.clock = std::string(rest);
      else
        return error(fmt::format("unknown option '{}'", name));
      if (!ok) return error(fmt::format("bad value of option {}", name));
    } else if (tag == "store-start" || tag == "store-end") {
      auto* target = tag == "store-start" ? &log.start_store : &log.end_store;
      if (const std::string why = StoreFromJson(rest, target); !why.empty()) return error(why);
      if (tag == "store-end") saw_end_store = true;
    } else if (tag == "c" || tag == "d" || tag == "e" || tag == "h") {
      uint64_t index = 0;
      if (!ParseNumber(NextWord(rest), &index)) return error("bad frame number");
      ReplayFrame* f = frame_at(index);
      if (!f)
        return error(index == 0
                         ? std::string("bad frame number")
                         : fmt::format("bad frame number {}: a file of {} bytes holds at most {} frames",
                                       index, file_bytes, max_frames));
      if (tag == "c") {
        if (rest.empty()) return error("empty command");
        f->commands.emplace_back(rest);
      } else if (tag == "d") {
        double dt = 0.0;
        // A single frame may have a step of 0, unlike the header's dt, which must be above 0.
        // Negative steps are refused.
        if (!ParseFinite(rest, &dt) || !(dt >= 0.0)) return error("bad frame step");
        f->dt = dt;
      } else if (tag == "e") {
        ReplayInput in;
        if (!ParseInput(rest, &in)) return error("bad input record");
        f->inputs.push_back(in);
      } else {
        uint64_t hash = 0;
        // The length is fixed so that a hash cut short is an error and not a smaller number. The
        // end test below then catches characters that are not hex digits.
        if (rest.size() != 16) return error("bad hash");
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), hash, 16);
        if (ec != std::errc() || ptr != rest.data() + rest.size()) return error("bad hash");
        f->hash = hash;
      }
    } else if (tag == "frames") {
      if (!ParseNumber(rest, &log.frame_count)) return error("bad frame count");
      // Checked before the resize, so an absurd count in a small file allocates nothing.
      if (log.frame_count > max_frames)
        return error(fmt::format("bad frame count {}: a file of {} bytes holds at most {} frames",
                                 log.frame_count, file_bytes, max_frames));
      // Only grows the list. A count below the frames already seen is judged after the loop, once
      // all records are in.
      if (log.frames.size() < log.frame_count) log.frames.resize(log.frame_count);
      saw_frames = true;
    } else {
      return error(fmt::format("unknown record '{}'", tag));
    }
  }
  if (!saw_magic) return whole_file_error("empty replay file");
  // A recording that broke off before its closing lines can still be replayed for the frames it
  // holds; `complete` stays false, which skips the comparison of the end store.
  if (!saw_frames) log.frame_count = log.frames.size();
  // One entry past the end is allowed, for commands given after the last frame. With a count of 3,
  // "c 4 ..." passes, "h 4 ..." is refused below, and a record for frame 5 is refused here.
  if (log.frames.size() > log.frame_count + 1) return whole_file_error("records past the last frame");
  if (log.frames.size() == log.frame_count + 1) {
    const ReplayFrame& tail = log.frames.back();
    if (!tail.inputs.empty() || tail.hash || tail.dt) return whole_file_error("records past the last frame");
  }
  log.complete = saw_frames && saw_end_store;
  return log;
}

std::vector<ReplayStoreEntry> SnapshotStore(const ProgressStore& store) {
  std::vector<ReplayStoreEntry> out;
  for (const auto& e : store.Entries()) {
    // Only the field that belongs to the type is filled in, as the comparison of entries requires.
    ReplayStoreEntry r;
    r.key = e.key;
    switch (e.type) {
      case ProgressStore::Type::Int:
        r.type = ReplayStoreEntry::Type::Int, r.i = e.i;
        break;
      case ProgressStore::Type::Float:
        r.type = ReplayStoreEntry::Type::Float, r.f = e.f;
        break;
      case ProgressStore::Type::String:
        r.type = ReplayStoreEntry::Type::String, r.s = e.s;
        break;
    }
    out.push_back(std::move(r));
  }
  return out;
}

void RestoreStore(ProgressStore& store, const std::vector<ReplayStoreEntry>& entries) {
  // Cleared first, so that keys absent from the snapshot do not linger from an earlier run.
  store.DeleteAll();
  for (const auto& e : entries) {
    switch (e.type) {
      case ReplayStoreEntry::Type::Int:
        store.SetInt(e.key, e.i);
        break;
      case ReplayStoreEntry::Type::Float:
        store.SetFloat(e.key, e.f);
        break;
      case ReplayStoreEntry::Type::String:
        store.SetString(e.key, e.s);
        break;
    }
  }
}

// Walks both lists in step and reports the first difference in key order. With keys a, c recorded
// and a, b, c replayed, a matches, then b sorts before c and is reported as absent in the
// recording.
std::string StoreDifference(const std::vector<ReplayStoreEntry>& recorded,
                            const std::vector<ReplayStoreEntry>& replayed) {
  // Both snapshots are sorted by key (the store lists them so).
  size_t a = 0, b = 0;
  while (a < recorded.size() || b < replayed.size()) {
    // When the replayed list has run out, the loop condition guarantees that recorded[a] exists;
    // the next test relies on the same for replayed[b].
    if (b == replayed.size() || (a < recorded.size() && recorded[a].key < replayed[b].key))
      return fmt::format("key {}: {} recorded, absent in the replay", recorded[a].key,
                         EntryText(recorded[a]));
    if (a == recorded.size() || replayed[b].key < recorded[a].key)
      return fmt::format("key {}: absent in the recording, {} replayed", replayed[b].key,
                         EntryText(replayed[b]));
    // Here both indexes are in range and the keys are equal, so only type or value can differ.
    if (!(recorded[a] == replayed[b]))
      return fmt::format("key {}: {} recorded, {} replayed", recorded[a].key, EntryText(recorded[a]),
                         EntryText(replayed[b]));
    ++a, ++b;
  }
  return {};
}

}  // namespace rk
