/*
 * Keeps typed values in one map and runs a hook after each change made through the public methods.
 * Getters look up by key and type through Find, while setters take an entry from Slot and
 * overwrite all its fields before calling OnSet.
 */
#include "platform/store/memory_store.h"

namespace rk {

// A value of another type counts as absent: after SetInt("k", 3), GetFloat("k", 1.5f) returns 1.5,
// though HasKey is true.
const MemoryStore::Value* MemoryStore::Find(std::string_view key, Type type) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

MemoryStore::Value& MemoryStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  // A std::string is built only for a new key; the lookup works on the view.
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  return it->second;
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t fallback) const {
  const Value* v = Find(key, Type::Int);
  return v ? v->i : fallback;
}

float MemoryStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key, Type::Float);
  return v ? v->f : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key, Type::String);
  return v ? v->s : std::string(fallback);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  Value& v = Slot(key);
  v.type = Type::Int;
  v.i = value;
  // Clearing the other fields keeps remains of an earlier type out of Entries.
  v.f = 0.0f;
  v.s.clear();
  OnSet(key, v);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  Value& v = Slot(key);
  v.type = Type::Float;
  v.i = 0;
  v.f = value;
  v.s.clear();
  OnSet(key, v);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  Value& v = Slot(key);
  v.type = Type::String;
  v.i = 0;
  v.f = 0.0f;
  v.s.assign(value);
  OnSet(key, v);
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // An absent key runs no hook, whereas DeleteAll runs its hook even on an empty store.
  if (it == values_.end()) return;
  values_.erase(it);
  OnDelete(key);
}

void MemoryStore::DeleteAll() {
  values_.clear();
  OnDeleteAll();
}

std::vector<ProgressStore::Entry> MemoryStore::Entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  // Copies, in key order.
  for (const auto& [key, v] : values_) out.push_back(Entry{key, v.type, v.i, v.f, v.s});
  return out;
}

std::unique_ptr<ProgressStore> OpenMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace rk
