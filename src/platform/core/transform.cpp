/*
 * Derives world poses from local position, rotation and scale by walking up the parent chain, and
 * converts world values back to local ones. World setters go through the local setters, which end
 * in touch(): it raises the version, drops the cached matrices and tells the watcher, for this
 * transform and all below it. The matrices are then rebuilt when next asked for.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace rk {

// Euler angles in degrees, applied z first, then x, then y (yaw outermost), as a driving game expects.
glm::quat EulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[col][row].
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  // Close to a pitch of 90 degrees up or down (beyond about 89.2), yaw and roll turn about the
  // same axis and both atan2 calls would get values near zero. The other branch puts the whole
  // turn into y and leaves z at 0.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  // Catches what the first loop lifts to the top of the range: -90 has become 270 and stays, but
  // -0.00001 has become 360 and must read as 0.
  for (int i = 0; i < 3; ++i)
    if (deg[i] >= 360.0f - 1e-4f) deg[i] = 0.0f;
  return deg;
}

void Transform::touch() {
  ++version_;
  world_known_ = world_inverse_known_ = false;
  // `listed_` stays set until the watcher calls Unlist(), so many changes in between add a single
  // entry.
  if (watch_list_ && !listed_) {
    listed_ = true;
    watch_list_->push_back(this);
  }
  // A child's world pose hangs on this one, so each setter call costs a walk over the whole
  // subtree.
  for (Transform* c : children_) c->touch();
}

// Unlike touch(), this leaves the version and the watch list alone, so a watcher is not told.
void Transform::DropWorldCache() {
  world_known_ = world_inverse_known_ = false;
  for (Transform* c : children_) c->DropWorldCache();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  local_position_ = p;
  touch();
}
void Transform::setLocalRotation(const glm::quat& q) {
  // Keeps the quaternion at unit length, so rounding does not build up over many small Rotate
  // calls.
  local_rotation_ = glm::normalize(q);
  touch();
}
void Transform::setLocalScale(const glm::vec3& s) {
  local_scale_ = s;
  touch();
}
glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(local_rotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(EulerDegrees(d)); }

glm::mat4 Transform::localToWorld() const {
  if (world_known_) return world_;
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                      glm::scale(glm::mat4(1.0f), local_scale_);
  // The parent fills its own cache on the way, so a sibling asked later needs just one
  // multiplication.
  world_ = parent_ ? parent_->localToWorld() * m : m;
  world_known_ = true;
  return world_;
}
glm::mat4 Transform::worldToLocal() const {
  if (!world_inverse_known_) {
    world_inverse_ = glm::inverse(localToWorld());
    world_inverse_known_ = true;
  }
  return world_inverse_;
}

glm::vec3 Transform::position() const {
  // Only the parent's matrix is needed, as a transform's own rotation and scale do not move its
  // origin.
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(local_position_, 1.0f)) : local_position_;
}
glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}
glm::vec3 Transform::lossyScale() const {
  // Scales are multiplied axis by axis without regard to rotation, so the result is approximate
  // for a rotated child of an unevenly scaled parent.
  return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}
void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}
void Transform::setRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's part is undone from the left.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(EulerDegrees(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Translate(const glm::vec3& delta, bool world_space) {
  // A local delta is rotated but not scaled: 1 along z moves one world unit forward even under a
  // scaled parent.
  setPosition(position() + (world_space ? delta : rotation() * delta));
}
void Transform::Rotate(const glm::vec3& euler, bool world_space) {
  const glm::quat r = EulerDegrees(euler);
  // Multiplying from the left turns about the world axes, from the right about the object's own
  // axes.
  if (world_space)
    setRotation(r * rotation());
  else
    setLocalRotation(local_rotation_ * r);
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& world_up) {
  const glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction to normalize, so the rotation is
  // kept.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(glm::quatLookAtLH(glm::normalize(dir), world_up));
}

void Transform::SetParent(Transform* parent, bool world_stays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose has to be read while the old parent is still linked.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (world_stays) {
    setPosition(wp);
    setRotation(wr);
    // World scale 6 under a parent of scale 3 gives local scale 2. Where the parent's scale is 0
    // the world value is taken as it is, to avoid dividing by zero.
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    local_scale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                             ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even after the setters above: the scale was written directly, and without `world_stays`
  // no setter has run.
  touch();
  owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name == head) {
      if (slash == std::string_view::npos) return c;
      // A miss does not end the search: for "a/b", a first child "a" without a "b" is passed over
      // and the next child named "a" is tried.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Changes the order among siblings only, so no pose changes and touch() is not called.
void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace rk
