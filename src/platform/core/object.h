#pragma once
// The base of everything that lives in a scene (game objects and components), and weak handles to it.
// A handle reads as empty once its target is destroyed; nothing holds a raw pointer across frames.
#include <memory>
#include <type_traits>

namespace rk {

// Shared between an object and the handles to it. `alive` turns false when the object is destroyed.
struct Lifeline {
  bool alive = true;
};

class Object {
 public:
  Object() : lifeline_(std::make_shared<Lifeline>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeline_->alive = false; }

  bool alive() const { return lifeline_->alive; }
  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

 protected:
  // Called by the engine when destruction begins, so handles read empty during OnDestroy of others.
  void mark_dead() { lifeline_->alive = false; }
  friend class Engine;

 private:
  std::shared_ptr<Lifeline> lifeline_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = target->lifeline();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

 private:
  T* target_ = nullptr;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace rk
