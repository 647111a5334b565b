/*
 * Maintains the linked chains behind lookups by name and by tag. Link and Unlink serve both maps,
 * with a pointer to member choosing which of the object's links they touch. A link's chain pointer
 * also records whether the object is indexed.
 */
#include "platform/core/object_index.h"

#include "platform/core/game_object.h"

namespace rk {

ChainRange::iterator& ChainRange::iterator::operator++() {
  at_ = tag_ ? at_->tag_link_.next : at_->name_link_.next;
  return *this;
}

void ObjectIndex::Link(Map& map, const std::string& key, GameObject& object, ChainLink GameObject::*link) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, ObjectChain{}).first;
  // References to unordered_map values survive rehashing, so the stored chain pointer holds until
  // that entry is erased.
  ObjectChain& chain = it->second;
  ChainLink& l = object.*link;
  l.chain = &chain;
  // Creation order: a new object goes last; a renamed one walks back past the objects made after it.
  GameObject* after = chain.tail;
  while (after && after->serial_ > object.serial_) after = (after->*link).prev;
  // With serials 3, 7 and 9 in the chain, an object with serial 5 stops at 3 and goes between 3
  // and 7. A null `after` makes it the new head.
  l.prev = after;
  l.next = after ? (after->*link).next : chain.head;
  if (l.prev)
    (l.prev->*link).next = &object;
  else
    chain.head = &object;
  if (l.next)
    (l.next->*link).prev = &object;
  else
    chain.tail = &object;
  ++chain.count;
}

void ObjectIndex::Unlink(GameObject& object, ChainLink GameObject::*link) {
  ChainLink& l = object.*link;
  // The chain comes from the link, not from a lookup, because on a rename the object already holds
  // its new text.
  ObjectChain* chain = l.chain;
  if (!chain) return;
  if (l.prev)
    (l.prev->*link).next = l.next;
  else
    chain->head = l.next;
  if (l.next)
    (l.next->*link).prev = l.prev;
  else
    chain->tail = l.prev;
  --chain->count;
  // Clearing the link makes a second Unlink do nothing.
  l = ChainLink{};
}

void ObjectIndex::Add(GameObject& object) {
  Link(by_name_, object.name.str(), object, &GameObject::name_link_);
  Link(by_tag_, object.tag.str(), object, &GameObject::tag_link_);
}

void ObjectIndex::Remove(GameObject& object) {
  Unlink(object, &GameObject::name_link_);
  Unlink(object, &GameObject::tag_link_);
}

void ObjectIndex::NameChanged(GameObject& object) {
  // An object not yet added is skipped; Add will read its current name.
  if (!object.name_link_.chain) return;
  Unlink(object, &GameObject::name_link_);
  Link(by_name_, object.name.str(), object, &GameObject::name_link_);
}

void ObjectIndex::TagChanged(GameObject& object) {
  if (!object.tag_link_.chain) return;
  Unlink(object, &GameObject::tag_link_);
  Link(by_tag_, object.tag.str(), object, &GameObject::tag_link_);
}

ChainRange ObjectIndex::Named(std::string_view name) const {
  // The transparent hash allows a lookup without building a string, and an unknown name gives an
  // empty range without creating a chain.
  const auto it = by_name_.find(name);
  return {it == by_name_.end() ? nullptr : &it->second, false};
}

ChainRange ObjectIndex::Tagged(std::string_view tag) const {
  const auto it = by_tag_.find(tag);
  return {it == by_tag_.end() ? nullptr : &it->second, true};
}

void ObjectIndex::DropEmptyChains() {
  // Only chains with a zero count may go, since linked objects point at theirs.
  std::erase_if(by_name_, [](const auto& entry) { return entry.second.count == 0; });
  std::erase_if(by_tag_, [](const auto& entry) { return entry.second.count == 0; });
}

}  // namespace rk
