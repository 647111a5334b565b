#pragma once
// Scenes by build index and name. A load is single (the new scene replaces every object that does not
// persist) and takes effect at the end of the frame; a background load completes one frame later.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class Engine;

struct SceneInfo {
  int index = 0;
  std::string name;
  std::function<void(Engine&)> build;
};

// Per-engine scene state.
struct SceneState {
  std::vector<SceneInfo> registry;
  int active_index = -1;
  std::string active_name;
  struct Request {
    int index;
    uint64_t due_frame;  // takes effect at the end of this frame
  };
  std::optional<Request> pending;
  std::vector<std::function<void(int index)>> loaded_listeners;
};

class SceneManager {
 public:
  static void Register(int index, std::string name, std::function<void(Engine&)> build);
  // Unknown scenes are logged and ignored.
  static void LoadScene(int index);
  static void LoadScene(std::string_view name);
  static void LoadSceneAsync(int index);
  static void LoadSceneAsync(std::string_view name);
  static int ActiveSceneIndex();
  static std::string ActiveSceneName();
  static const SceneInfo* Lookup(int index);
  static const SceneInfo* Lookup(std::string_view name);
  // Called after every load, once the new scene is built.
  static void OnSceneLoaded(std::function<void(int index)> listener);
};

}  // namespace rk
