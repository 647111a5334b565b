#pragma once
// A game object's layer, 0..31. It reads as an int; assigning a different value tells the object's
// components (the physics world re-filters the object's contacts then, instead of checking every object's
// layer each step).
namespace rk {

class GameObject;

class ObjectLayer {
 public:
  explicit ObjectLayer(GameObject& owner) : owner_(owner) {}
  ObjectLayer(const ObjectLayer&) = delete;

  ObjectLayer& operator=(int value);
  ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }

  operator int() const { return value_; }
  int value() const { return value_; }

 private:
  int value_ = 0;
  GameObject& owner_;
};

}  // namespace rk
