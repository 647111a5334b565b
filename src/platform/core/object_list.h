#pragma once
// The engine's list of live objects in creation order. Destroying an object leaves an empty slot (O(1));
// the engine closes the gaps at the end of a frame once they outnumber the objects, so each object is
// moved a bounded number of times. Walking the list skips the empty slots.
#include <cstddef>
#include <vector>

namespace rk {

class GameObject;

class ObjectList {
 public:
  class iterator {
   public:
    iterator(GameObject* const* at, GameObject* const* end) : at_(at), end_(end) { Skip(); }
    GameObject* operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !*at_) ++at_;
    }
    GameObject* const* at_;
    GameObject* const* end_;
  };

  iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
  size_t size() const { return slots_.size() - holes_; }
  bool empty() const { return size() == 0; }

  // Returns the slot of the added object.
  size_t Add(GameObject* object) {
    slots_.push_back(object);
    return slots_.size() - 1;
  }
  // Empties a slot; empty slots at the end are dropped at once.
  void Clear(size_t slot) {
    slots_[slot] = nullptr;
    ++holes_;
    while (!slots_.empty() && !slots_.back()) {
      slots_.pop_back();
      --holes_;
    }
  }
  // The last live object, or null.
  GameObject* back() const {
    for (size_t i = slots_.size(); i-- > 0;)
      if (slots_[i]) return slots_[i];
    return nullptr;
  }
  bool WantsCompacting() const { return holes_ > 64 && holes_ * 2 > slots_.size(); }
  // Closes the gaps, keeping the order; `moved(object, slot)` is told each object's new slot.
  template <class Moved>
  void Compact(Moved moved) {
    size_t out = 0;
    for (GameObject* o : slots_) {
      if (!o) continue;
      moved(o, out);
      slots_[out++] = o;
    }
    slots_.resize(out);
    holes_ = 0;
  }

 private:
  std::vector<GameObject*> slots_;
  size_t holes_ = 0;
};

}  // namespace rk
