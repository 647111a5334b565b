#pragma once
// The engine's index of live objects by name and by tag. Each name (and each tag) keeps a chain of its
// objects in creation order, linked through the objects themselves: adding, removing and renaming an object
// cost O(1) (a rename to a name shared with later objects walks back to its place), and a lookup walks only
// the objects that carry that name or tag.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rk {

class GameObject;

struct ObjectChain {
  GameObject* head = nullptr;
  GameObject* tail = nullptr;
  size_t count = 0;
};

// The links of one object in one chain.
struct ChainLink {
  ObjectChain* chain = nullptr;
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
};

// Walks one chain in creation order, inactive objects included. The chain must not change while walked.
class ChainRange {
 public:
  class iterator {
   public:
    iterator(GameObject* at, bool tag) : at_(at), tag_(tag) {}
    GameObject* operator*() const { return at_; }
    iterator& operator++();
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    GameObject* at_;
    bool tag_;
  };
  ChainRange(const ObjectChain* chain, bool tag) : chain_(chain), tag_(tag) {}
  iterator begin() const { return {chain_ ? chain_->head : nullptr, tag_}; }
  iterator end() const { return {nullptr, tag_}; }
  size_t size() const { return chain_ ? chain_->count : 0; }

 private:
  const ObjectChain* chain_;
  bool tag_;
};

class ObjectIndex {
 public:
  void Add(GameObject& object);
  void Remove(GameObject& object);
  void NameChanged(GameObject& object);
  void TagChanged(GameObject& object);
  // Objects by name or by tag, in creation order.
  ChainRange Named(std::string_view name) const;
  ChainRange Tagged(std::string_view tag) const;
  // Drops chains that no object uses any more (scene loads call it; the chains are kept between frames so
  // an object made and destroyed again and again does not allocate).
  void DropEmptyChains();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, ObjectChain, Hash, std::equal_to<>>;
  static void Link(Map& map, const std::string& key, GameObject& object, ChainLink GameObject::*link);
  static void Unlink(GameObject& object, ChainLink GameObject::*link);
  Map by_name_, by_tag_;
};

}  // namespace rk
