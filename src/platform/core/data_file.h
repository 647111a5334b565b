#pragma once
// The loader of tunable game data: maps a data/*.json file onto a structure that lists its fields
// (data_fields.h). Every failure to read a file is a problem that names the file, the key and what is
// wrong, and nothing throws:
//
//   data/endless.json: key 'traffic.normal.minCarsPerWave': must not be above maxCarsPerWave (50 > 30)
//   data/endless.json: key 'player.startX': number overflow parsing '1e400'
//   data/shell.json: cannot be read: it is a directory
//
// A file is taken whole or not at all: with any problem the structure keeps its declared defaults (which
// agree with one another, where a file's half-read values might not), the problems are logged, and the
// game plays on with the built-in values.
//
// Using it for a new structure (a scene's data, say data/career.json):
//   1. Declare the structure with its defaults and a `fields(DataFields&)` (see data_fields.h).
//   2. In the scene builder: `const CareerData d = LoadData<CareerData>("career.json");`
//   3. Document the keys in data/README.md (a test checks that every declared key is there).
// Keys that start with "_" are notes for the reader and are skipped.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/data_fields.h"

namespace rk {

class DataFile {
 public:
  // Larger files are refused: data files are a few kilobytes, and a device file must not be read for ever.
  static constexpr size_t kMaxBytes = 1 << 20;

  // Reads `name` (e.g. "shell.json") from the data directory; problems name it "data/NAME".
  static DataFile Open(std::string_view name);
  // Reads a file at a path; problems name it `display_name`.
  static DataFile OpenPath(const std::filesystem::path& path, std::string display_name);
  // Parses a text as the contents of a file named `display_name` (tests, fuzzing).
  static DataFile FromText(std::string_view text, std::string display_name);
  // The data directory: $RK_DATA_ROOT, else the data/ folder the game was built from.
  static std::filesystem::path Root();

  DataFile(DataFile&&) noexcept;
  DataFile& operator=(DataFile&&) noexcept;
  ~DataFile();

  // Maps the file onto `value`: each key the file states replaces the member's value. Returns true and
  // updates `value` when the file has no problem; otherwise `value` is left as it was.
  template <class T>
  bool Read(T& value) {
    T loaded = value;
    Map([&loaded](DataFields& f) { loaded.fields(f); });
    if (!ok()) return false;
    value = std::move(loaded);
    return true;
  }

  const std::string& name() const { return name_; }
  bool ok() const { return problems_.empty(); }
  // Each problem as one line: "FILE: key 'KEY': PROBLEM" or "FILE: PROBLEM".
  const std::vector<std::string>& problems() const { return problems_; }
  // Logs every problem (once) and, when there were any, that the built-in values are used; returns ok().
  bool Report();

 private:
  struct Doc;
  class Reader;
  DataFile(std::unique_ptr<Doc> doc, std::string display_name);
  void Parse(std::string_view text);
  void Map(const std::function<void(DataFields&)>& visit);
  void FileProblem(std::string_view what);

  std::unique_ptr<Doc> doc_;
  std::string name_;
  std::vector<std::string> problems_;
  bool reported_ = false;
};

// The structure of declared defaults overridden by data/NAME, or the declared defaults alone when the file
// has any problem (each logged).
template <class T>
T LoadData(std::string_view name) {
  T value{};
  DataFile file = DataFile::Open(name);
  file.Read(value);
  file.Report();
  return value;
}

}  // namespace rk
