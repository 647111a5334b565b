/*
 * Passes changes made on an object to whatever depends on them: name and tag writes reach the
 * engine's index, layer writes reach the components, and changes of active state or parent travel
 * down the transform tree. active_in_hierarchy_ caches the object's own flag combined with its
 * parent's, and the contact callbacks test it before each component.
 */
#include "platform/core/game_object.h"

#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/tags.h"

namespace rk {

// Name and tag get their first values by construction, not assignment, so Renamed is not called
// while engine_ is still unbound.
GameObject::GameObject(Engine& engine, std::string n)
    : name(*this, IndexedName::Kind::Name, std::move(n)),
      tag(*this, IndexedName::Kind::Tag, tags::kUntagged),
      engine_(engine) {}

GameObject::~GameObject() = default;

int GameObject::scene() const {
  // Only the root's scene_ is read; a child's own value has no effect here.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

IndexedName& IndexedName::operator=(std::string value) {
  // An equal value returns early and keeps the object's place in its chain. Otherwise value_ must
  // change before Renamed, because the index reads the new text as its key.
  if (value == value_) return *this;
  value_ = std::move(value);
  owner_.Renamed(kind_);
  return *this;
}

std::ostream& operator<<(std::ostream& os, const IndexedName& n) { return os << n.value_; }

ObjectLayer& ObjectLayer::operator=(int value) {
  if (value == value_) return *this;
  value_ = value;
  owner_.LayerChanged();
  return *this;
}

void GameObject::LayerChanged() {
  for (const auto& c : components_)
    if (!c->destroying_) c->LayerChanged();
}

void GameObject::Renamed(IndexedName::Kind kind) {
  if (kind == IndexedName::Kind::Name)
    engine_.index_.NameChanged(*this);
  else
    engine_.index_.TagChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshHierarchyActive();
}

void GameObject::OnParentChanged() { RefreshHierarchyActive(); }

void GameObject::RefreshHierarchyActive() {
  if (destroying_) return;
  const Transform* parent = transform_.parent();
  const bool now = active_self_ && (!parent || parent->gameObject().active_in_hierarchy_);
  // An unchanged result ends the walk here: a child switched off itself stays false when its
  // parent wakes, so its subtree needs no visit.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Callbacks may flip the state again; stop walking as soon as what we are delivering is stale.
  for (size_t i = 0; i < components_.size() && active_in_hierarchy_ == now; ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (now) {
      engine_.Activate(c);
    } else {
      // Routines stop; delayed calls by name run on until cancelled or the object is destroyed.
      engine_.Deactivate(c);
      engine_.scheduler().StopAll(c);
    }
  }
  // Children come last because each reads this object's active_in_hierarchy_, already updated
  // above.
  const auto& kids = transform_.children();
  for (size_t i = 0; i < kids.size() && active_in_hierarchy_ == now; ++i)
    kids[i]->gameObject().RefreshHierarchyActive();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before ComponentAdded, so the engine receives a component that already knows
  // its object.
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine_.ComponentAdded(raw);
}

void GameObject::SendTriggerEnter(Collider& other) {
  // Index and size are read afresh each round, so a callback may add components even if the vector
  // reallocates.
  for (size_t i = 0; i < components_.size() && active_in_hierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->on_ && !c->destroying_) c->OnTriggerEnter(other);
  }
}

void GameObject::SendTriggerExit(Collider& other) {
  for (size_t i = 0; i < components_.size() && active_in_hierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->on_ && !c->destroying_) c->OnTriggerExit(other);
  }
}

void GameObject::SendCollisionEnter(const Collision& collision) {
  for (size_t i = 0; i < components_.size() && active_in_hierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->on_ && !c->destroying_) c->OnCollisionEnter(collision);
  }
}

}  // namespace rk
