#pragma once
// The progress store: 32-bit ints, 32-bit floats and strings by case-sensitive key, kept across app runs.
// Reads come from memory; every write is committed at the moment of the call. A key holds one type at a
// time: writing it with another type replaces the old value.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class ProgressStore {
 public:
  enum class Type { Int, Float, String };

  struct Entry {
    std::string key;
    Type type;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };

  virtual ~ProgressStore() = default;

  // Absent keys (or keys of another type) read the caller's default.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Every entry, sorted by key (for dumps and tests).
  virtual std::vector<Entry> Entries() const = 0;

  // Folds the write-ahead log into the database. Called at scene loads and at quit, never inside a write.
  virtual void Checkpoint() = 0;
};

// Opens (or creates) the SQLite store at `file`. A damaged or foreign file is moved aside and a fresh store
// is started; a store that cannot be written keeps its values in memory. Never throws.
std::unique_ptr<ProgressStore> OpenSqliteStore(const std::filesystem::path& file);

// A store that lives only in memory (tests, benchmarks).
std::unique_ptr<ProgressStore> OpenMemoryStore();

// The app-wide store that game code reads and writes (set by the host).
struct ProgressPrefs {
  static ProgressStore* store;
  static ProgressStore& Get();
};

}  // namespace rk
