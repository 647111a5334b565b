#pragma once
// Tunable game data from data/*.json, validated as it is read: every problem names the file, the field
// and what is wrong ("data/shell.json: field 'privacyPolicyUrl': missing"). A reader that found problems
// still answers with the fallbacks it was given, so the game starts and the log says what to mend.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class DataFile {
 public:
  // Reads `name` (e.g. "shell.json") from the data directory.
  static DataFile Open(std::string_view name);
  // Reads a file at a path (tests).
  static DataFile OpenPath(const std::filesystem::path& path, std::string display_name);
  // The data directory: $RK_DATA_ROOT, else the data/ folder the game was built from.
  static std::filesystem::path Root();

  DataFile(DataFile&&) noexcept;
  DataFile& operator=(DataFile&&) noexcept;
  ~DataFile();

  // Fields are dotted paths into the JSON object ("rewards.daily"). A missing or mistyped field is a
  // problem and reads the fallback.
  std::string String(std::string_view field, std::string fallback = {});
  double Number(std::string_view field, double fallback, double min, double max);
  int Int(std::string_view field, int fallback, int min, int max);
  bool Bool(std::string_view field, bool fallback);
  std::vector<double> Numbers(std::string_view field, size_t min_count, double min, double max);
  std::vector<std::string> Strings(std::string_view field, size_t min_count);
  size_t Count(std::string_view field);  // length of an array field, 0 with a problem when absent

  bool ok() const { return problems_.empty(); }
  const std::vector<std::string>& problems() const { return problems_; }
  // Logs every problem (once) and returns ok().
  bool Report();

 private:
  struct Doc;
  DataFile(std::unique_ptr<Doc> doc, std::string display_name);
  const void* Lookup(std::string_view field, const char* wanted);
  void Problem(std::string_view field, std::string_view what);
  std::unique_ptr<Doc> doc_;
  std::string name_;
  std::vector<std::string> problems_;
  bool reported_ = false;
};

}  // namespace rk
