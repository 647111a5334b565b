#pragma once
// The engine: owns the objects of the loaded scenes, runs the frame, the routines, the delayed calls and
// scene loads. One engine is current at a time (the host's, or a test's).
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object_index.h"
#include "platform/core/object_list.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

namespace rk {

class EngineSystem;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool has_current();

  // ----- Objects -----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
  // Takes effect at the end of the frame (or after `delay` seconds of game time).
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);

  // Lookups by name and tag go through the engine's index: they walk only the objects of that name or tag.
  // The first object in creation order that is active in the hierarchy (or, when asked, any live one).
  GameObject* Find(std::string_view name, bool include_inactive = false) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Appends the active objects with this tag, in creation order.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // Every live object with this name or tag, in creation order, inactive included. Do not create, rename
  // or destroy objects of that name or tag while walking it.
  ChainRange Named(std::string_view name) const { return index_.Named(name); }
  ChainRange Tagged(std::string_view tag) const { return index_.Tagged(tag); }

  // The lookups below walk every object: keep them out of per-frame paths (find once, at Start, and keep
  // the handle). Each call counts as one full scan (`fullScans`), so tests can check a frame makes none.
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool include_inactive = false) const;
  // Every live object, in creation order (inactive included).
  const ObjectList& objects() const {
    ++full_scans_;
    return objects_;
  }
  uint64_t fullScans() const { return full_scans_; }

  // Batches creation: components added inside a build wake (Awake, OnEnable) when the outermost scope ends,
  // so a builder can set their fields first, as a scene file would.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : engine_(e) { ++engine_.build_depth_; }
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // ----- The frame -----
  // Advances real time by `real_dt` seconds and runs one frame in the documented order.
  void Frame(double real_dt);
  // Draws the immediate overlays (OnGUI of every active component); the renderer calls it.
  void DrawGUI();
  // Work posted from any thread runs at the start of the next frame, on the game thread.
  void Post(std::function<void()> work);

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Replaces the loaded scenes with this one at once (the host's first scene, tests).
  bool LoadSceneNow(int index);

  // The frame a request made now belongs to: this one while a frame runs, else the next.
  uint64_t request_frame() const;

  Scheduler& scheduler() { return scheduler_; }
  SceneState& scenes() { return scenes_; }

  // Delayed calls of registered operations (used by Component::Invoke).
  void AddInvoke(Component* owner, std::string_view op, float delay, float repeat);
  void CancelInvokes(const Component* owner, std::string_view op = {});
  bool IsInvoking(const Component* owner, std::string_view op = {}) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class IndexedName;

  struct Invocation {
    Component* owner;
    std::string op;
    double due;
    float repeat;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };

  // Lifecycle plumbing.
  void Register(GameObject* object);
  void ComponentAdded(Component* c);
  void Activate(Component* c);    // object became active in hierarchy, or component enabled
  void Deactivate(Component* c);  // the reverse
  void Wake(Component* c);        // Awake, then OnEnable when on
  void QueueStart(Component* c);
  void RunPendingStarts();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void RunDelayedCalls();
  void ApplyDeferred();
  void LoadSceneNow(const SceneInfo& scene);
  void CompactFrameList();
  void CompactObjects();

  ObjectList objects_;  // owning (deleted in DestroyNow)
  ObjectIndex index_;
  uint64_t next_serial_ = 1;
  mutable uint64_t full_scans_ = 0;
  // Per phase (Component::FramePhase), the components that are on and override that callback, in
  // activation order; a component switched off leaves an empty slot until the end of the frame.
  std::vector<Component*> phase_lists_[Component::kFramePhases];
  bool frame_list_dirty_ = false;
  template <class Call>
  void RunPhase(int phase, Call call);
  std::vector<Component*> pending_awake_;
  std::vector<Ref<Component>> pending_start_;
  std::vector<Ref<GameObject>> pending_destroy_;
  std::vector<Ref<Component>> pending_component_destroy_;
  std::vector<DelayedDestroy> delayed_destroy_;
  std::vector<Invocation> invocations_;
  std::string running_op_;  // the operation a delayed call runs (kept to reuse its buffer)
  // Names of finished delayed calls, kept to hold the names of new ones: a call scheduled every frame
  // (a fader switched on and off) allocates nothing once the engine has run a while.
  std::vector<std::string> spare_ops_;
  std::vector<EngineSystem*> systems_;
  int build_depth_ = 0;
  bool in_frame_ = false;
  double fixed_accumulator_ = 0.0;
  Scheduler scheduler_;
  SceneState scenes_;
  std::mutex post_mutex_;
  std::vector<std::function<void()>> posted_, posted_running_;
};

template <class T>
T* Engine::FindObjectOfType(bool include_inactive) const {
  for (GameObject* o : objects()) {
    if (!include_inactive && !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool include_inactive) const {
  for (GameObject* o : objects()) {
    if (!include_inactive && !o->activeInHierarchy()) continue;
    o->GetComponents<T>(out);
  }
}

// Shorthands for game code, on the current engine.
GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindObject(std::string_view name, bool include_inactive = false);
GameObject* FindWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool include_inactive = false) {
  return Engine::current().FindObjectOfType<T>(include_inactive);
}

}  // namespace rk
