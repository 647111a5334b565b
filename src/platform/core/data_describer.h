#pragma once
// The keys a data structure declares, with their kind, unit, range and default: what data/README.md
// documents, and what tests hold it to.
#include <string>
#include <vector>

#include "platform/core/data_fields.h"

namespace rk {

struct DataKey {
  std::string key;    // full path as a file writes it; list elements as "kinds[].name"
  std::string kind;   // "number", "whole number", "true/false", "string", "list of N numbers"
  std::string unit;   // empty when the value has none
  std::string range;  // "2 to 40", empty for true/false and strings
  std::string value;  // the declared default
};

class DataDescriber : public DataFields {
 public:
  void Number(std::string_view key, float& value, std::string_view unit, double min, double max) override;
  void Int(std::string_view key, int& value, std::string_view unit, int min, int max) override;
  void Bool(std::string_view key, bool& value) override;
  void String(std::string_view key, std::string& value, bool required) override;
  void Numbers(std::string_view key, std::span<float> values, std::string_view unit, double min,
               double max) override;
  void Problem(std::string_view key, std::string_view what) override;

  const std::vector<DataKey>& keys() const { return keys_; }
  // Rules that the declared defaults themselves break ("KEY: PROBLEM"): none, for a sound declaration.
  const std::vector<std::string>& problems() const { return problems_; }

 protected:
  bool EnterObject(std::string_view key) override;
  void LeaveObject() override;
  bool EnterList(std::string_view key, size_t& count, size_t min_count, size_t max_count,
                 bool& replace) override;
  bool EnterElement(size_t index) override;
  void LeaveElement() override;
  void LeaveList() override;

 private:
  std::string Path(std::string_view key) const;
  void Add(DataKey key);
  std::vector<bool> later_elements_;  // per list element entered: not the first of its list
  int muted_ = 0;                     // inside an element other than the first: keys are not listed again
  std::vector<std::string> prefixes_{""};
  std::vector<DataKey> keys_;
  std::vector<std::string> problems_;
};

// Every key of T as declared (its defaults).
template <class T>
std::vector<DataKey> DescribeData() {
  T value{};
  DataDescriber d;
  value.fields(d);
  return d.keys();
}

}  // namespace rk
