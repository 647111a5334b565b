#pragma once
// The components of one kind that are active and enabled right now, kept by their OnEnable/OnDisable, so
// the renderer walks exactly what it draws instead of every object of the scene. Order is not kept.
#include <cstdint>
#include <vector>

namespace rk {

// A process-wide counter that components take at creation, so "the first one" does not depend on the
// order of a live set.
inline uint64_t NextCreationSerial() {
  static uint64_t next = 0;
  return ++next;
}

template <class T>
class LiveSet {
 public:
  static const std::vector<T*>& items() { return list(); }
  // `slot` is the member of T that remembers its place (-1 while absent).
  static void Add(T* item, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(list().size());
    list().push_back(item);
  }
  static void Remove(int32_t& slot) {
    if (slot < 0) return;
    auto& v = list();
    const auto i = static_cast<size_t>(slot);
    v[i] = v.back();
    v.pop_back();
    if (i < v.size()) SlotOf(v[i]) = static_cast<int32_t>(i);
    slot = -1;
  }

 private:
  static int32_t& SlotOf(T* item) { return item->live_slot_; }
  // Room for a busy scene from the start, so showing more at once than ever before does not allocate.
  static constexpr size_t kReserved = 4096;
  static std::vector<T*>& list() {
    static std::vector<T*> items = [] {
      std::vector<T*> v;
      v.reserve(kReserved);
      return v;
    }();
    return items;
  }
};

}  // namespace rk
