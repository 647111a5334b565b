#pragma once
// Components: the game's behaviour, attached to game objects. The engine calls the lifecycle in this order:
// Awake (creation) -> OnEnable -> Start (before the first frame) -> FixedUpdate / Update / Animate /
// LateUpdate -> OnDisable -> OnDestroy; plus contact callbacks and OnGUI. An inactive object gets no
// callbacks, and deactivating it stops all of its routines; its delayed calls by name run on (the game
// schedules a call just before deactivating the object) until they are cancelled or the object is destroyed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rk {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // The registered type name ("SoundManager"), or the C++ type name when unregistered.
  std::string typeName() const;

  // Lifecycle; override what the component needs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  // The animation phase of the frame: after Update, routines and delayed calls, before LateUpdate. Animators,
  // timelines, tweens, particles and path followers advance here, so what they move is settled for
  // LateUpdate (cameras) and drawing, whatever order the objects were activated in.
  virtual void Animate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnGUI() {}

  // Routines run on the game loop until they finish, are stopped, or the object is deactivated.
  // Starting one runs it at once up to its first wait. Ignored (empty handle) on an inactive object.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of this component's own registered operations, by name, in game time. They run whether
  // the object is active or not, and end when cancelled or when the component or its object is destroyed.
  void Invoke(std::string_view operation, float delay_seconds);
  void InvokeRepeating(std::string_view operation, float delay_seconds, float repeat_seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view operation) const;

  template <class T>
  T* GetComponent() const;

 private:
  friend class Engine;
  friend class GameObject;

  // The object's layer has just changed (the physics components re-filter their contacts).
  virtual void LayerChanged() {}

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool on_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool start_queued_ = false;
  bool destroying_ = false;
  // Which per-frame callbacks the concrete type overrides (set when the component is added).
  bool wants_fixed_ = false, wants_update_ = false, wants_animate_ = false, wants_late_ = false,
       wants_gui_ = false;
  // Per-frame phases a component can take part in; the engine keeps one list per phase.
  enum FramePhase { kFixedPhase, kUpdatePhase, kAnimatePhase, kLatePhase, kGuiPhase, kFramePhases };
  bool WantsPhase(int phase) const;
  int32_t phase_slot_[kFramePhases] = {-1, -1, -1, -1, -1};  // index in each phase's list while on
};

}  // namespace rk
