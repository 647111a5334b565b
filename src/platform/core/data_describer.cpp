/*
 * Lists the keys of a structure by standing in for a reader while changing nothing: the
 * structure's fields() calls in here, and each field becomes a row of text made from the member's
 * present value. The Enter and Leave calls keep a stack of path prefixes, and a mute count holds
 * back the rows of list elements after the first. Problems bypass the mute, so a rule broken in a
 * later element is still recorded.
 */
#include "platform/core/data_describer.h"

namespace rk {

std::string DataDescriber::Path(std::string_view key) const { return prefixes_.back() + std::string(key); }

void DataDescriber::Add(DataKey key) {
  if (muted_ == 0) keys_.push_back(std::move(key));
}

void DataDescriber::Number(std::string_view key, float& value, std::string_view unit, double min,
                           double max) {
  Add({Path(key), "number", std::string(unit), DataNumber(min) + " to " + DataNumber(max),
       DataNumber(value)});
}

void DataDescriber::Int(std::string_view key, int& value, std::string_view unit, int min, int max) {
  Add({Path(key), "whole number", std::string(unit), std::to_string(min) + " to " + std::to_string(max),
       std::to_string(value)});
}

void DataDescriber::Bool(std::string_view key, bool& value) {
  Add({Path(key), "true/false", "", "", value ? "true" : "false"});
}

void DataDescriber::String(std::string_view key, std::string& value, bool required) {
  Add({Path(key), required ? "string, required" : "string", "", "", value});
}

void DataDescriber::Numbers(std::string_view key, std::span<float> values, std::string_view unit, double min,
                            double max) {
  std::string list;
  for (const float v : values) list += (list.empty() ? "" : ", ") + DataNumber(v);
  Add({Path(key), "list of " + std::to_string(values.size()) + " numbers", std::string(unit),
       DataNumber(min) + " to " + DataNumber(max), "[" + list + "]"});
}

void DataDescriber::Problem(std::string_view key, std::string_view what) {
  problems_.push_back(Path(key) + ": " + std::string(what));
}

bool DataDescriber::EnterObject(std::string_view key) {
  prefixes_.push_back(Path(key) + ".");
  return true;
}
void DataDescriber::LeaveObject() { prefixes_.pop_back(); }

// count and replace stay as they came, so the structure's own elements are visited; an empty list
// yields just this row. Inside "kinds" the prefix is "kinds[].", which gives "kinds[].name".
bool DataDescriber::EnterList(std::string_view key, size_t& count, size_t, size_t, bool&) {
  Add({Path(key), "list", "", "", std::to_string(count) + " entries"});
  prefixes_.push_back(Path(key) + "[].");
  return true;
}
// Every element's defaults are checked by the rules; the keys are listed once, from the first.
bool DataDescriber::EnterElement(size_t index) {
  later_elements_.push_back(index > 0);
  // A count and not a flag, since lists nest: within outer element 1 it is 1, and element 0 of an
  // inner list must leave it at 1.
  if (index > 0) ++muted_;
  return true;
}
void DataDescriber::LeaveElement() {
  if (later_elements_.back()) --muted_;
  later_elements_.pop_back();
}
void DataDescriber::LeaveList() { prefixes_.pop_back(); }

}  // namespace rk
