#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent/child tree.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace rk {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local space (relative to the parent).
  const glm::vec3& localPosition() const { return local_position_; }
  const glm::quat& localRotation() const { return local_rotation_; }
  const glm::vec3& localScale() const { return local_scale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;  // degrees
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World space.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;  // degrees
  void setEulerAngles(const glm::vec3& degrees);
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;

  // Directions in world space: forward is +z, right +x, up +y of the object.
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  void Translate(const glm::vec3& delta, bool world_space = false);
  void Rotate(const glm::vec3& euler_degrees, bool world_space = false);
  void LookAt(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});

  // Tree. SetParent keeps the world pose when `world_stays` is true.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool world_stays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Direct child by name, or a path "a/b/c" below this transform; inactive children included.
  Transform* Find(std::string_view name_or_path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }

  // Bumped on every change of this transform or an ancestor's local pose (physics syncs on it).
  uint32_t version() const { return version_; }

  // One watcher (the physics world) may keep a list of the transforms that changed since it last looked, so
  // that it visits only those: a watched transform appends itself to `changed` at its first change (its own
  // or an ancestor's) after the watcher took it off with Unlist(). `tag` is the watcher's own number for it.
  // SetWatch(nullptr, -1) ends the watch.
  void SetWatch(std::vector<Transform*>* changed, int32_t tag) {
    watch_list_ = changed;
    watch_tag_ = tag;
    listed_ = false;
  }
  std::vector<Transform*>* watchList() const { return watch_list_; }
  int32_t watchTag() const { return watch_tag_; }
  void Unlist() { listed_ = false; }

 private:
  friend class Engine;
  void touch();
  // Forgets the cached world matrices of this transform and everything below it (its world pose changed).
  void DropWorldCache();
  GameObject& owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t version_ = 0;
  std::vector<Transform*>* watch_list_ = nullptr;
  int32_t watch_tag_ = -1;
  bool listed_ = false;
  // localToWorld() and worldToLocal() as last computed, kept until this transform or an ancestor changes
  // (touch() and re-parenting drop them): a moving vehicle's children and a pool's many copies read their
  // parent's matrix many times a frame. The cached value is the one the computation gives, bit for bit.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 world_inverse_{1.0f};
  mutable bool world_known_ = false;
  mutable bool world_inverse_known_ = false;
};

glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace rk
