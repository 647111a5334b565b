#pragma once
// The in-memory half of every progress store: a sorted map of typed values that answers every read. Back
// ends that persist derive from it and receive each change through the On* hooks after memory holds it.
#include <map>
#include <string>
#include <string_view>

#include "platform/store/progress_store.h"

namespace rk {

class MemoryStore : public ProgressStore {
 public:
  struct Value {
    Type type = Type::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };
  using ValueMap = std::map<std::string, Value, std::less<>>;

  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  std::vector<Entry> Entries() const override;
  void Checkpoint() override {}

 protected:
  const ValueMap& values() const { return values_; }
  // Replaces every value at once (loading a store from disk); no hook runs.
  void Load(ValueMap values) { values_ = std::move(values); }

  // Called after memory has taken the change. `value` stays valid until the next change.
  virtual void OnSet(std::string_view key, const Value& value) {}
  virtual void OnDelete(std::string_view key) {}
  virtual void OnDeleteAll() {}

 private:
  // The value for `key`, inserted when absent; its old contents are for the caller to overwrite.
  Value& Slot(std::string_view key);
  const Value* Find(std::string_view key, Type type) const;

  ValueMap values_;
};

}  // namespace rk
