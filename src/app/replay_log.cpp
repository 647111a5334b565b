#include "app/replay_log.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/input/key_names.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

constexpr std::string_view kMagic = "rickshaw-replay 1";

// Splits off the next blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

template <class T>
bool ParseNumber(std::string_view s, T* out) {
  if (s.empty()) return false;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

nlohmann::json StoreToJson(const std::vector<ReplayStoreEntry>& entries) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& e : entries) {
    switch (e.type) {
      case ReplayStoreEntry::Type::Int:
        j[e.key] = {{"int", e.i}};
        break;
      case ReplayStoreEntry::Type::Float:
        j[e.key] = {{"float", e.f}};
        break;
      case ReplayStoreEntry::Type::String:
        j[e.key] = {{"string", e.s}};
        break;
    }
  }
  return j;
}

bool StoreFromJson(std::string_view text, std::vector<ReplayStoreEntry>* out) {
  const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return false;
  out->clear();
  for (const auto& [key, v] : j.items()) {
    ReplayStoreEntry e;
    e.key = key;
    if (v.contains("int") && v["int"].is_number_integer()) {
      e.type = ReplayStoreEntry::Type::Int;
      e.i = v["int"].get<int32_t>();
    } else if (v.contains("float") && v["float"].is_number()) {
      e.type = ReplayStoreEntry::Type::Float;
      e.f = v["float"].get<float>();
    } else if (v.contains("string") && v["string"].is_string()) {
      e.type = ReplayStoreEntry::Type::String;
      e.s = v["string"].get<std::string>();
    } else {
      return false;
    }
    out->push_back(std::move(e));
  }
  return true;
}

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
  const std::string_view kind = NextWord(rest);
  if (kind == "down" || kind == "up") {
    in->kind = kind == "down" ? ReplayInput::Kind::Down : ReplayInput::Kind::Up;
    return ParseNumber(NextWord(rest), &in->x) && ParseNumber(NextWord(rest), &in->y) &&
           ParseNumber(NextWord(rest), &in->code) && rest.empty();
  }
  if (kind == "move") {
    in->kind = ReplayInput::Kind::Move;
    return ParseNumber(NextWord(rest), &in->x) && ParseNumber(NextWord(rest), &in->y) && rest.empty();
  }
  if (kind == "tilt") {
    in->kind = ReplayInput::Kind::Tilt;
    return ParseNumber(NextWord(rest), &in->x) && rest.empty();
  }
  if (kind == "key") {
    const std::string_view dir = NextWord(rest);
    if (dir != "down" && dir != "up") return false;
    in->kind = dir == "down" ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp;
    // Key names may hold a blank ("left shift"): the rest of the line is the name.
    const auto index = KeyIndex(rest);
    if (!index) return false;
    in->code = *index;
    return true;
  }
  return false;
}

}  // namespace

double ReplayLog::StepOf(uint64_t index) const {
  if (index >= 1 && index <= frames.size() && frames[index - 1].dt) return *frames[index - 1].dt;
  return dt;
}

std::string ReplayHeader(const ReplayLog& log) {
  std::string s = std::string(kMagic) + "\n";
  s += fmt::format("option seed {}\n", log.seed);
  s += fmt::format("option dt {}\n", log.dt);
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
      return fmt::format("e {} key down {}\n", frame, KeyName(in.code));
    case ReplayInput::Kind::KeyUp:
      return fmt::format("e {} key up {}\n", frame, KeyName(in.code));
  }
  return {};
}

std::string ReplayStoreLine(std::string_view tag, const std::vector<ReplayStoreEntry>& entries) {
  return fmt::format("{} {}\n", tag, StoreToJson(entries).dump());
}

std::variant<ReplayLog, std::string> ParseReplay(std::string_view text) {
  ReplayLog log;
  int number = 0;
  bool saw_magic = false, saw_frames = false, saw_end_store = false;
  const auto error = [&number](std::string_view what) { return fmt::format("line {}: {}", number, what); };
  // Frame records come in frame order; frames without records in between are plain frames.
  const auto frame_at = [&log](uint64_t index) -> ReplayFrame* {
    if (index == 0 || index > (uint64_t{1} << 32)) return nullptr;
    if (log.frames.size() < index) log.frames.resize(index);
    return &log.frames[index - 1];
  };
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    ++number;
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
      bool ok = true;
      if (name == "seed")
        ok = ParseNumber(rest, &log.seed);
      else if (name == "dt")
        ok = ParseNumber(rest, &log.dt) && log.dt > 0.0;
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
      if (!StoreFromJson(rest, target)) return error("bad store snapshot");
      if (tag == "store-end") saw_end_store = true;
    } else if (tag == "c" || tag == "d" || tag == "e" || tag == "h") {
      uint64_t index = 0;
      if (!ParseNumber(NextWord(rest), &index)) return error("bad frame number");
      ReplayFrame* f = frame_at(index);
      if (!f) return error("bad frame number");
      if (tag == "c") {
        if (rest.empty()) return error("empty command");
        f->commands.emplace_back(rest);
      } else if (tag == "d") {
        double dt = 0.0;
        if (!ParseNumber(rest, &dt) || !(dt >= 0.0)) return error("bad frame step");
        f->dt = dt;
      } else if (tag == "e") {
        ReplayInput in;
        if (!ParseInput(rest, &in)) return error("bad input record");
        f->inputs.push_back(in);
      } else {
        uint64_t hash = 0;
        if (rest.size() != 16) return error("bad hash");
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), hash, 16);
        if (ec != std::errc() || ptr != rest.data() + rest.size()) return error("bad hash");
        f->hash = hash;
      }
    } else if (tag == "frames") {
      if (!ParseNumber(rest, &log.frame_count) || log.frame_count > (uint64_t{1} << 32))
        return error("bad frame count");
      if (log.frames.size() < log.frame_count) log.frames.resize(log.frame_count);
      saw_frames = true;
    } else {
      return error(fmt::format("unknown record '{}'", tag));
    }
  }
  if (!saw_magic) return std::string("empty replay file");
  if (!saw_frames) log.frame_count = log.frames.size();
  if (log.frames.size() > log.frame_count + 1) return std::string("records past the last frame");
  if (log.frames.size() == log.frame_count + 1) {
    const ReplayFrame& tail = log.frames.back();
    if (!tail.inputs.empty() || tail.hash || tail.dt) return std::string("records past the last frame");
  }
  log.complete = saw_frames && saw_end_store;
  return log;
}

std::vector<ReplayStoreEntry> SnapshotStore(const ProgressStore& store) {
  std::vector<ReplayStoreEntry> out;
  for (const auto& e : store.Entries()) {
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

std::string StoreDifference(const std::vector<ReplayStoreEntry>& recorded,
                            const std::vector<ReplayStoreEntry>& replayed) {
  // Both snapshots are sorted by key (the store lists them so).
  size_t a = 0, b = 0;
  while (a < recorded.size() || b < replayed.size()) {
    if (b == replayed.size() || (a < recorded.size() && recorded[a].key < replayed[b].key))
      return fmt::format("key {}: {} recorded, absent in the replay", recorded[a].key,
                         EntryText(recorded[a]));
    if (a == recorded.size() || replayed[b].key < recorded[a].key)
      return fmt::format("key {}: absent in the recording, {} replayed", replayed[b].key,
                         EntryText(replayed[b]));
    if (!(recorded[a] == replayed[b]))
      return fmt::format("key {}: {} recorded, {} replayed", recorded[a].key, EntryText(recorded[a]),
                         EntryText(replayed[b]));
    ++a, ++b;
  }
  return {};
}

}  // namespace rk
