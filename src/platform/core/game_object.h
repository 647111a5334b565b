#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform, and the components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/indexed_name.h"
#include "platform/core/object.h"
#include "platform/core/object_index.h"
#include "platform/core/object_layer.h"
#include "platform/core/transform.h"

namespace rk {

class Engine;

// Scene handle of objects that survive scene loads.
inline constexpr int kPersistentScene = -1;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  // Both are indexed: Engine::Find and FindWithTag look them up without walking every object.
  IndexedName name;
  IndexedName tag;
  ObjectLayer layer{*this};  // 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Creation order: a later object has a larger serial. Unique within the engine.
  uint64_t serial() const { return serial_; }

  // The scene the object belongs to (its root's), or kPersistentScene.
  int scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Contact callbacks go to every active, enabled component of the object.
  void SendTriggerEnter(Collider& other);
  void SendTriggerExit(Collider& other);
  void SendCollisionEnter(const Collision& collision);

 private:
  friend class Engine;
  friend class Transform;
  friend class IndexedName;
  friend class ObjectLayer;
  friend class ObjectIndex;
  friend class ChainRange::iterator;
  void Renamed(IndexedName::Kind kind);
  void LayerChanged();
  void AttachComponent(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RefreshHierarchyActive();

  Engine& engine_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroying_ = false;
  int scene_ = 0;
  int32_t slot_ = -1;  // index in the engine's object list
  uint64_t serial_ = 0;
  ChainLink name_link_, tag_link_;  // the engine's index by name and by tag
};

// Shows or hides a referenced object; does nothing when the reference is empty (its object is gone).
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from rk::Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* c = owned.get();
  c->wants_fixed_ = !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
  c->wants_update_ = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
  c->wants_animate_ = !std::is_same_v<decltype(&T::Animate), decltype(&Component::Animate)>;
  c->wants_late_ = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
  c->wants_gui_ = !std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>;
  AttachComponent(std::move(owned));
  return c;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children())
    child->gameObject().GetComponentsInChildren<T>(out, include_inactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace rk
