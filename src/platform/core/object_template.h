#pragma once
// An object template (a prefab): a named builder. Instantiating it creates a root object named
// NAME + "(Clone)", lets the builder fill it in, and only then wakes its components.
#include <functional>
#include <string>

namespace rk {

class GameObject;

struct ObjectTemplate {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace rk
