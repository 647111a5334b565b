/*
 * Loads a JSON document and copies its values into structures that list their fields, collecting
 * every complaint as text instead of throwing. OpenPath or FromText hands the text to Parse, which
 * marks the document loaded if it holds an object; Map then runs a structure's fields() against a
 * Reader, which looks up each key, checks it and writes the member. Report logs what was
 * collected, so it belongs after the last Map. Members whose keys are absent or refused keep the
 * value they had.
 */
#include "platform/core/data_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>

#include "platform/core/log.h"

#ifndef RK_SOURCE_DATA_DIR
// Used when the build defines no directory; being relative, it is resolved against the working
// directory.
#define RK_SOURCE_DATA_DIR "data"
#endif

namespace rk {

using Json = nlohmann::json;

namespace {

// Problems logged per file; a file of thousands of bad keys says how many more there are.
constexpr size_t kMostLogged = 50;

// Control bytes and bytes outside ASCII shown as \xNN: problem texts go to the log and the terminal, and
// a damaged file's bytes must neither garble them nor make them invalid UTF-8.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // char may be signed, so without the cast byte 0xC3 could be negative and would not print as
    // \xc3.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7f)
      out += fmt::format("\\x{:02x}", b);
    else
      out += c;
  }
  return out;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string_view WithoutTag(std::string_view what) {
  // The result is a view into the exception's own text, so it must be copied before the exception
  // goes away; Parse does so through Printable inside its catch block.
  if (!what.empty() && what.front() == '[') {
    const size_t close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return what;
}

std::string KindOf(const Json& node) {
  switch (node.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true or false";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      // Numbers show as themselves, so a text reads "must be a string, is 12".
      return node.dump();
  }
}

// The key path of the value being parsed ("player.startX", "lanes[2]"), kept from the parser's events so
// a value the parser refuses (a number out of range) is named by its key.
class ParsePath {
 public:
  // A frame is pushed for each open object or list. A refused value raises no value event, so the
  // path still points at it: in "lanes": [1, 2, BAD] two values have moved the index to 2, and
  // Path gives "lanes[2]".
  void Event(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        frames_.push_back({false, {}, 0, {}});
        break;
      case Json::parse_event_t::array_start:
        frames_.push_back({true, {}, 0, {}});
        break;
      case Json::parse_event_t::key:
        if (!frames_.empty() && parsed.is_string()) {
          Frame& f = frames_.back();
          f.key = parsed.get<std::string>();
          // insert reports false for a key this object already has. The cap keeps a damaged file
          // from growing the list without end.
          if (!f.keys.insert(f.key).second && duplicates_.size() < kMostLogged) duplicates_.push_back(Path());
        }
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        // The object or list just closed may itself be a list element, so the parent's index moves
        // on after the pop.
        Next();
        break;
      case Json::parse_event_t::value:
        Next();
        break;
    }
  }
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array) {
        path += "[" + std::to_string(f.index) + "]";
      } else if (!f.key.empty()) {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }

  // Keys an object states more than once (the parser keeps the last; the file's author meant one of them).
  const std::vector<std::string>& duplicates() const { return duplicates_; }

 private:
  struct Frame {
    bool array;
    std::string key;
    size_t index;
    std::unordered_set<std::string> keys;  // the keys of an object seen so far
  };
  void Next() {
    // Objects need no step here, because their next key event replaces the key.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  std::vector<Frame> frames_;
  std::vector<std::string> duplicates_;
};

}  // namespace

std::string DataNumber(double value) { return fmt::format("{}", value); }
std::string DataNumber(float value) { return fmt::format("{}", value); }

// loaded turns true at the very end of Parse, so an unreadable or malformed file leaves Map with
// nothing to do.
struct DataFile::Doc {
  Json json;
  bool loaded = false;
};

// Walks the structure's fields over the parsed document. Each object the structure enters is a frame;
// when it is left, the keys of the file's object that no field took are reported as unknown.
class DataFile::Reader : public DataFields {
 public:
  // The root frame has an empty prefix and no matching LeaveObject; Finish makes its unknown-key
  // check instead. Frames point into the document's tree, which must stay unchanged while the
  // reader lives.
  explicit Reader(DataFile& file) : file_(file) { frames_.push_back({&file.doc_->json, "", {}}); }
  void Finish() { CheckUnknown(frames_.back()); }

  void Number(std::string_view key, float& value, std::string_view unit, double min, double max) override {
    const Json* n = Take(key);
    if (!n) return;
    if (!n->is_number()) return Fail(key, "must be a number, is " + KindOf(*n));
    const double v = n->get<double>();
    // The range is checked on the double, before narrowing to float, and a refused value leaves
    // the member untouched.
    if (!InRange(v, min, max)) return Fail(key, RangeText(min, max, unit) + ", is " + DataNumber(v));
    value = static_cast<float>(v);
  }

  void Int(std::string_view key, int& value, std::string_view unit, int min, int max) override {
    const Json* n = Take(key);
    if (!n) return;
    // The test goes by how the number is written: 5 passes, 5.0 is refused.
    if (!n->is_number_integer()) return Fail(key, "must be a whole number, is " + KindOf(*n));
    // Compared as a double because a large unsigned value would wrap as int64_t:
    // 18446744073709551615 would turn into -1 and could pass a range that includes it. Once in
    // range, the conversion below is exact.
    const double v = n->get<double>();
    if (!InRange(v, min, max))
      return Fail(key, RangeText(min, max, unit) + ", is " +
                           (n->is_number_unsigned() ? std::to_string(n->get<uint64_t>())
                                                    : std::to_string(n->get<int64_t>())));
    value = static_cast<int>(n->get<int64_t>());
  }

  void Bool(std::string_view key, bool& value) override {
    const Json* n = Take(key);
    if (!n) return;
    if (!n->is_boolean()) return Fail(key, "must be true or false, is " + KindOf(*n));
    value = n->get<bool>();
  }

  void String(std::string_view key, std::string& value, bool required) override {
    const Json* n = Take(key);
    if (!n) {
      // An object the file leaves out is not entered at all, so its required strings are not
      // reported.
      if (required && frames_.back().node) Fail(key, "missing");
      return;
    }
    if (!n->is_string()) return Fail(key, "must be a string, is " + KindOf(*n));
    value = n->get<std::string>();
  }

  void Numbers(std::string_view key, std::span<float> values, std::string_view unit, double min,
               double max) override {
    const Json* n = Take(key);
    if (!n) return;
    if (!n->is_array() || n->size() != values.size())
      return Fail(key, "must be a list of " + std::to_string(values.size()) + " numbers, is " +
                           (n->is_array() ? "a list of " + std::to_string(n->size()) : KindOf(*n)));
    // Gathered apart and copied at the end, so a bad third number does not leave the first two
    // changed.
    std::vector<float> read(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const Json& e = (*n)[i];
      const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
      if (!e.is_number()) return Fail(at, "must be a number, is " + KindOf(e));
      const double v = e.get<double>();
      if (!InRange(v, min, max)) return Fail(at, RangeText(min, max, unit) + ", is " + DataNumber(v));
      read[i] = static_cast<float>(v);
    }
    std::copy(read.begin(), read.end(), values.begin());
  }

  void Problem(std::string_view key, std::string_view what) override { Fail(key, what); }

 protected:
  bool EnterObject(std::string_view key) override {
    const Json* n = Take(key);
    // Returning false makes DataFields::Object skip the nested fields(), along with its rules
    // across fields.
    if (!n) return false;
    if (!n->is_object()) {
      Fail(key, "must be an object, is " + KindOf(*n));
      return false;
    }
    frames_.push_back({n, Path(key) + ".", {}});
    return true;
  }
  void LeaveObject() override {
    CheckUnknown(frames_.back());
    frames_.pop_back();
  }

  bool EnterList(std::string_view key, size_t& count, size_t min_count, size_t max_count,
                 bool& replace) override {
    const Json* n = Take(key);
    if (!n) return false;
    if (!n->is_array()) {
      Fail(key, "must be a list, is " + KindOf(*n));
      return false;
    }
    if (n->size() < min_count || n->size() > max_count) {
      Fail(key, "must list " + std::to_string(min_count) + " to " + std::to_string(max_count) +
                    " entries, lists " + std::to_string(n->size()));
      return false;
    }
    // The file's length replaces the structure's: with three default entries and two in the file,
    // List rebuilds the vector as two default elements and visits those.
    count = n->size();
    replace = true;
    lists_.push_back({n, Path(key)});
    return true;
  }
  bool EnterElement(size_t index) override {
    const List& list = lists_.back();
    const Json& e = (*list.node)[index];
    const std::string at = list.path + "[" + std::to_string(index) + "]";
    if (!e.is_object()) {
      // Written directly and not through Fail, which would put the enclosing prefix in front of a
      // path that is already complete. The element is skipped and stays at its defaults.
      file_.problems_.push_back(file_.name_ + ": key '" + at + "': must be an object, is " + KindOf(e));
      return false;
    }
    frames_.push_back({&e, at + ".", {}});
    return true;
  }
  // An element is a frame like any object, so its unknown keys are checked here too.
  void LeaveElement() override { LeaveObject(); }
  void LeaveList() override { lists_.pop_back(); }

 private:
  struct Frame {
    const Json* node;  // the file's object for this structure
    std::string prefix;
    std::vector<std::string> taken;
  };
  struct List {
    const Json* node;
    std::string path;
  };

  static bool InRange(double v, double min, double max) { return std::isfinite(v) && v >= min && v <= max; }
  static std::string RangeText(double min, double max, std::string_view unit) {
    std::string text = "must be between " + DataNumber(min) + " and " + DataNumber(max);
    if (!unit.empty()) text += " " + std::string(unit);
    return text;
  }

  std::string Path(std::string_view key) const { return frames_.back().prefix + std::string(key); }

  // The file's value under `key` in the current object, or null when the file does not state it.
  const Json* Take(std::string_view key) {
    Frame& f = frames_.back();
    // Noted before the lookup and any type check, so a key with a bad value is reported once and
    // not again as unknown.
    f.taken.emplace_back(key);
    if (!f.node) return nullptr;
    const auto it = f.node->find(key);
    return it == f.node->end() ? nullptr : &*it;
  }

  void Fail(std::string_view key, std::string_view what) {
    file_.problems_.push_back(file_.name_ + ": key '" + Printable(Path(key)) + "': " + std::string(what));
  }

  // Runs when the object is left, since taken is complete only after its fields() has returned. An
  // unknown object is named once, without a look inside it.
  void CheckUnknown(const Frame& f) {
    if (!f.node) return;
    for (const auto& [key, value] : f.node->items()) {
      // Keys that start with '_' are passed over, which lets a file carry entries that no field
      // reads. The empty key is tested first because front() needs a character.
      if (!key.empty() && key.front() == '_') continue;
      if (std::find(f.taken.begin(), f.taken.end(), key) != f.taken.end()) continue;
      file_.problems_.push_back(file_.name_ + ": key '" + Printable(f.prefix + key) + "': unknown key");
    }
  }

  DataFile& file_;
  std::vector<Frame> frames_;
  std::vector<List> lists_;
};

std::filesystem::path DataFile::Root() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("RK_DATA_ROOT"); env && *env) return env;
  return RK_SOURCE_DATA_DIR;
}

DataFile DataFile::Open(std::string_view name) {
  return OpenPath(Root() / std::string(name), "data/" + std::string(name));
}

DataFile DataFile::OpenPath(const std::filesystem::path& path, std::string display_name) {
  DataFile f(std::make_unique<Doc>(), std::move(display_name));
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing path can come back with ec clear, so the message is then made from the standard
  // error code.
  if (ec || !std::filesystem::exists(status)) {
    f.FileProblem("cannot be read: " +
                  (ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message()));
    return f;
  }
  if (std::filesystem::is_directory(status)) {
    f.FileProblem("cannot be read: it is a directory");
    return f;
  }
  // Checked before opening: opening a pipe could block, and file_size is meaningful for regular
  // files.
  if (!std::filesystem::is_regular_file(status)) {
    f.FileProblem("cannot be read: it is not a regular file");
    return f;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // The limit is tested before memory is taken for the text; exactly kMaxBytes is accepted. When
  // file_size fails it returns the largest uintmax_t, so the message tests ec first.
  if (ec || size > kMaxBytes) {
    f.FileProblem(ec ? "cannot be read: " + ec.message()
                     : "is " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxBytes));
    return f;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that has shrunk since it was measured gives a short read and fails here. An empty file
  // passes and is then refused by Parse as invalid JSON.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    f.FileProblem("cannot be read");
    return f;
  }
  f.Parse(text);
  return f;
}

DataFile DataFile::FromText(std::string_view text, std::string display_name) {
  DataFile f(std::make_unique<Doc>(), std::move(display_name));
  if (text.size() > kMaxBytes)
    f.FileProblem("is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxBytes));
  else
    f.Parse(text);
  return f;
}

DataFile::DataFile(std::unique_ptr<Doc> doc, std::string display_name)
    : doc_(std::move(doc)), name_(std::move(display_name)) {}
// Defaulted here, where Doc is a complete type, because unique_ptr needs that to destroy it.
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;
DataFile::~DataFile() = default;

void DataFile::FileProblem(std::string_view what) { problems_.push_back(name_ + ": " + std::string(what)); }

void DataFile::Parse(std::string_view text) {
  // Declared outside the try block so the catch can still ask where parsing stopped.
  ParsePath path;
  const Json::parser_callback_t track = [&path](int, Json::parse_event_t event, Json& parsed) {
    path.Event(event, parsed);
    // Returning false would make the parser discard the value.
    return true;
  };
  try {
    doc_->json = Json::parse(text, track);
  } catch (const Json::exception& e) {
    const std::string at = path.Path();
    const std::string what = Printable(WithoutTag(e.what()));
    FileProblem(at.empty() ? "not valid JSON: " + what : "key '" + Printable(at) + "': " + what);
    return;
  }
  if (!doc_->json.is_object()) {
    FileProblem("must hold a JSON object, holds " + KindOf(doc_->json));
    return;
  }
  // Repeated keys are recorded as problems but do not stop loading, so Map can still report what
  // else is wrong.
  for (const std::string& key : path.duplicates())
    FileProblem("key '" + Printable(key) + "': stated twice (only the last would count)");
  doc_->loaded = true;
}

// Values are written as each check passes, so after a problem the structure holds a mix of the
// file's values and its earlier ones.
void DataFile::Map(const std::function<void(DataFields&)>& visit) {
  if (!doc_->loaded) return;
  Reader reader(*this);
  visit(reader);
  reader.Finish();
}

bool DataFile::Report() {
  // With 53 problems this logs 50 of them, then "3 more problems", then the closing line.
  // reported_ is set even when there was nothing to log, so problems added after the first call
  // are not logged.
  if (!reported_ && !problems_.empty()) {
    for (size_t i = 0; i < problems_.size() && i < kMostLogged; ++i) log::error(problems_[i]);
    if (problems_.size() > kMostLogged)
      log::error(name_ + ": " + std::to_string(problems_.size() - kMostLogged) + " more problems");
    log::error(name_ + ": not used; the game plays with its built-in values");
  }
  reported_ = true;
  return ok();
}

}  // namespace rk
