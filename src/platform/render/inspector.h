#pragma once
// The developer inspector (F1 on the desktop): an ImGui window with the object hierarchy and, for the
// selected object, each component's registered fields (bool, int, float and string ones editable) and
// operations (callable; arguments of bool, int, float or string kinds are typed in beside them).
// Call between ImGuiLayer::NewFrame and Render while it is shown.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace rk {

class Engine;
class GameObject;
struct RenderStats;

class Inspector {
 public:
  void Draw(Engine& engine, const RenderStats& stats, float fps);

 private:
  void DrawTree(GameObject& object);
  void DrawObject(GameObject& object);

  Ref<GameObject> selected_;
  std::string filter_;
  // Typed-in arguments per (component, operation).
  std::map<std::pair<const void*, std::string>, std::vector<Value>> args_;
};

}  // namespace rk
