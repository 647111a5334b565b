#pragma once
// A collider's settings (isTrigger, center, size, radius) read as plain values. Assigning a different value
// puts that one collider on the physics world's list of changed colliders, so a step brings over only what
// changed instead of reading every collider's fields (a map has over a thousand static boxes).
//
// Vectors are assigned whole (`box->size = {2, 1, 4}`, `box->center += offset`); their components read as
// usual (`box->size.y`) but are not writable one by one, since such a write would go unseen. glm's operators
// take them as they are; its functions with a scalar overload (abs, min, max, clamp) want `.value()`.
#include <glm/vec3.hpp>

namespace rk {

class Collider;

// Tells the physics world that `c`'s settings changed (nothing while it has no record there).
void NoteColliderChanged(Collider& c);

template <class T>
class ColliderValue {
 public:
  ColliderValue(Collider& owner, T value) : value_(value), owner_(owner) {}
  ColliderValue(const ColliderValue&) = delete;

  ColliderValue& operator=(const ColliderValue& other) { return *this = other.value_; }
  ColliderValue& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      NoteColliderChanged(owner_);
    }
    return *this;
  }

  operator const T&() const { return value_; }
  const T& value() const { return value_; }

 private:
  T value_;
  Collider& owner_;
};

// Derives from glm::vec3 so that glm's operators and functions take it as it is; the component names and
// the compound assignments are redeclared here so that every write goes through the notification.
class ColliderVector : public glm::vec3 {
 public:
  ColliderVector(Collider& owner, const glm::vec3& value) : glm::vec3(value), owner_(owner) {}
  ColliderVector(const ColliderVector&) = delete;

  ColliderVector& operator=(const ColliderVector& other) { return *this = other.value(); }
  ColliderVector& operator=(const glm::vec3& value) {
    if (value != this->value()) {
      static_cast<glm::vec3&>(*this) = value;
      NoteColliderChanged(owner_);
    }
    return *this;
  }
  ColliderVector& operator+=(const glm::vec3& v) { return *this = value() + v; }
  ColliderVector& operator-=(const glm::vec3& v) { return *this = value() - v; }
  ColliderVector& operator*=(const glm::vec3& v) { return *this = value() * v; }
  ColliderVector& operator*=(float s) { return *this = value() * s; }
  ColliderVector& operator/=(float s) { return *this = value() / s; }
  float operator[](int i) const { return value()[i]; }

  const glm::vec3& value() const { return *this; }

  const float& x = glm::vec3::x;
  const float& y = glm::vec3::y;
  const float& z = glm::vec3::z;

 private:
  Collider& owner_;
};

}  // namespace rk
