/*
 * Carries game objects and their components through their lives and advances the game one frame at
 * a time. A component passes through Awake, OnEnable, Start, its phase callbacks, OnDisable and
 * OnDestroy, and pending lists hold it between stages. Frame runs the stages in a fixed order;
 * queued destroys and scene loads wait for ApplyDeferred near its end. Lists that callbacks can
 * change are walked by index, and leavers are nulled or flagged first and swept later. Apart from
 * Post, which takes a lock, the methods share unguarded state and belong on the game thread.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/engine_system.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
Engine* g_current = nullptr;
// A frame may run at most this many fixed steps; the rest of a long frame's backlog is dropped.
constexpr int kMaxFixedStepsPerFrame = 8;
// Lets a backlog that rounding left a hair under one step count as a full step. The accumulator
// can then end slightly below zero, which the clamp on fixedStepFraction absorbs.
constexpr double kStepTolerance = 1e-9;
}  // namespace

// The newest engine becomes the current one, and the clock it resets is shared by all engines.
Engine::Engine() {
  g_current = this;
  Time::Reset();
}

Engine::~Engine() {
  // Tear down every object with its callbacks, roots first in reverse creation order.
  while (GameObject* last = objects_.back()) {
    while (last->transform().parent()) last = &last->transform().parent()->gameObject();
    // Climbing to the root first lets one call take down the whole tree. The loop asks for the
    // last object again each time, so objects created by teardown callbacks are destroyed too.
    DestroyNow(last);
  }
  scheduler_.StopEverything();
  // A newer engine may have become current since; it must stay so.
  if (g_current == this) g_current = nullptr;
}

// Requires a live current engine: the pointer is not checked, so ask has_current() first when in
// doubt.
Engine& Engine::current() { return *g_current; }
bool Engine::has_current() { return g_current != nullptr; }

// ----- Objects -----

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto* object = new GameObject(*this, std::move(name));
  object->scene_ = scenes_.active_index;
  Register(object);
  if (parent) object->transform().SetParent(parent, false);
  return object;
}

void Engine::Register(GameObject* object) {
  // The slot is the object's position in objects_, which lets DestroyNow clear it without a
  // search. CompactObjects must rewrite it whenever objects move.
  object->slot_ = static_cast<int32_t>(objects_.Add(object));
  object->serial_ = next_serial_++;
  index_.Add(*object);
}

GameObject* Engine::Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  // Holds back Awake until the function returns, so components wake with the position and rotation
  // already set. Inside another build they wait for that outer scope instead.
  BuildScope scope(*this);
  GameObject* root = CreateObject(tmpl.name + "(Clone)", parent);
  if (tmpl.build) tmpl.build(*root);
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  return root;
}

GameObject* Engine::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
  BuildScope scope(*this);
  GameObject* root = CreateObject(tmpl.name + "(Clone)", parent);
  if (tmpl.build) tmpl.build(*root);
  return root;
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  // Delay counts game time, so it stands still while timeScale is 0. Both queues hold weak
  // handles, so an object queued twice or destroyed earlier is skipped when its turn comes.
  if (delay > 0.0f)
    delayed_destroy_.push_back({Ref<GameObject>(object), Time::timeAsDouble + delay});
  else
    pending_destroy_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component) pending_component_destroy_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object && object->alive()) DestroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scene loading looks at the scene of root objects only, so marking a child alone would not save
  // it. The whole tree under this root therefore survives.
  Transform* root = object->transform().root();
  root->gameObject().scene_ = kPersistentScene;
}

GameObject* Engine::Find(std::string_view name, bool include_inactive) const {
  for (GameObject* o : index_.Named(name))
    if (include_inactive || o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (GameObject* o : index_.Tagged(tag))
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (GameObject* o : index_.Tagged(tag))
    if (o->activeInHierarchy()) out.push_back(o);
}

Engine::BuildScope::~BuildScope() {
  // Only the outermost scope wakes anything. If an Awake opens and closes a scope of its own, that
  // inner pass drains and clears this same list, and the outer loop ends because it rereads the
  // size.
  if (--engine_.build_depth_ > 0) return;
  // Wake in creation order. Components added by an Awake are woken in the same pass.
  for (size_t i = 0; i < engine_.pending_awake_.size(); ++i) {
    Component* c = engine_.pending_awake_[i];
    if (!c) continue;
    engine_.pending_awake_[i] = nullptr;
    if (c->destroying_ || c->awoken_) continue;
    // A component on an inactive object leaves the list without waking; Activate wakes it when the
    // object is first switched on.
    if (c->gameObject().activeInHierarchy()) engine_.Wake(c);
  }
  engine_.pending_awake_.clear();
}

// ----- Lifecycle -----

void Engine::ComponentAdded(Component* c) {
  if (build_depth_ > 0) {
    pending_awake_.push_back(c);
    return;
  }
  if (c->gameObject().activeInHierarchy()) Wake(c);
}

void Engine::Wake(Component* c) {
  // Set before the callback so that an activation triggered from inside Awake does not wake the
  // component again. The conditions are checked afresh below because Awake may disable the
  // component or its object.
  c->awoken_ = true;
  c->Awake();
  if (!c->destroying_ && c->enabled_ && c->gameObject().activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component* c) {
  if (c->destroying_) return;
  if (!c->awoken_) {
    // Still waiting for its build to finish: the build's wake-up will turn it on.
    if (build_depth_ > 0 &&
        std::find(pending_awake_.begin(), pending_awake_.end(), c) != pending_awake_.end())
      return;
    Wake(c);
    return;
  }
  if (c->on_ || !c->enabled_) return;
  // The component is marked on and listed before OnEnable runs, so an OnEnable that switches it
  // off again gets a complete Deactivate. That is why on_ is tested once more before Start is
  // queued.
  c->on_ = true;
  for (int phase = 0; phase < Component::kFramePhases; ++phase) {
    if (!c->WantsPhase(phase)) continue;
    auto& list = phase_lists_[phase];
    c->phase_slot_[phase] = static_cast<int32_t>(list.size());
    list.push_back(c);
  }
  c->OnEnable();
  if (!c->started_ && c->on_) QueueStart(c);
}

void Engine::Deactivate(Component* c) {
  if (!c->on_) return;
  c->on_ = false;
  for (int phase = 0; phase < Component::kFramePhases; ++phase) {
    int32_t& slot = c->phase_slot_[phase];
    if (slot < 0) continue;
    // Nulling the entry keeps the other slots valid and lets a running RunPhase carry on. With A,
    // B and C in slots 0 to 2, switching B off leaves a hole at 1 until CompactFrameList moves C
    // there.
    phase_lists_[phase][static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    frame_list_dirty_ = true;
  }
  c->OnDisable();
}

void Engine::QueueStart(Component* c) {
  // A component switched off and on again before its Start would otherwise be queued twice.
  if (c->start_queued_) return;
  c->start_queued_ = true;
  pending_start_.emplace_back(c);
}

void Engine::RunPendingStarts() {
  // The size is reread on each pass, so components queued by a Start get theirs in the same call.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (!c) continue;
    // Cleared even when the component is off and gets skipped, so that its next activation can
    // queue it again.
    c->start_queued_ = false;
    if (c->started_ || !c->on_) continue;
    c->started_ = true;
    c->Start();
  }
  pending_start_.clear();
}

void Engine::DestroyNow(GameObject* object) {
  if (object->destroying_) return;
  // Children go first, so each sees its parent while it is torn down.
  for (int i = object->transform().childCount() - 1; i >= 0; --i) {
    // A child's callbacks may have removed siblings, so the index is checked against the present
    // count.
    if (i >= object->transform().childCount()) continue;
    DestroyNow(&object->transform().GetChild(i)->gameObject());
  }
  object->destroying_ = true;
  auto& comps = object->components_;
  // Two passes: every component is switched off and loses its routines and delayed calls before
  // the first OnDestroy. The components stay allocated until the object is deleted, so an
  // OnDestroy can still reach its siblings.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    Deactivate(c);
    scheduler_.StopAll(c);
    CancelInvokes(c);
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    c->destroying_ = true;
    // A component that never woke gets no OnDestroy, which keeps the two callbacks paired.
    if (c->awoken_) c->OnDestroy();
    c->mark_dead();
    // This list holds raw pointers, so an entry left behind would dangle once the component is
    // freed.
    for (auto& p : pending_awake_)
      if (p == c) p = nullptr;
  }
  object->mark_dead();
  if (Transform* parent = object->transform().parent()) {
    auto& sib = parent->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object->transform()), sib.end());
    object->transform().parent_ = nullptr;
  }
  // Children that a callback re-parented under this object during teardown are orphaned, not leaked.
  for (Transform* child : object->transform().children_) {
    child->parent_ = nullptr;
    child->DropWorldCache();
  }
  object->transform().children_.clear();
  if (object->slot_ >= 0) objects_.Clear(static_cast<size_t>(object->slot_));
  object->slot_ = -1;
  // The index, the slot and the parent's child list must all let go of the object before it is
  // deleted.
  index_.Remove(*object);
  delete object;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  GameObject& owner = c->gameObject();
  Deactivate(c);
  scheduler_.StopAll(c);
  CancelInvokes(c);
  c->destroying_ = true;
  if (c->awoken_) c->OnDestroy();
  c->mark_dead();
  for (auto& p : pending_awake_)
    if (p == c) p = nullptr;
  auto& comps = owner.components_;
  // Erasing the owning pointer frees the component, so nothing may touch c after this.
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }),
              comps.end());
}

// ----- Delayed calls -----

void Engine::AddInvoke(Component* owner, std::string_view op, float delay, float repeat) {
  // Invocations keep a raw owner pointer, so a component being destroyed may not add one: it would
  // outlive its owner.
  if (owner->destroying_) return;
  std::string name;
  if (!spare_ops_.empty()) {
    name = std::move(spare_ops_.back());
    spare_ops_.pop_back();
  }
  name.assign(op);
  invocations_.push_back({owner, std::move(name), Time::timeAsDouble + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvokes(const Component* owner, std::string_view op) {
  // Entries are only flagged here, because RunDelayedCalls may be walking the list; it removes
  // them after its walk. An empty op matches all of the owner's calls.
  for (auto& inv : invocations_)
    if (inv.owner == owner && (op.empty() || inv.op == op)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view op) const {
  for (const auto& inv : invocations_)
    if (!inv.cancelled && inv.owner == owner && (op.empty() || inv.op == op)) return true;
  return false;
}

void Engine::RunDelayedCalls() {
  const double now = Time::timeAsDouble + 1e-6;
  // Calls may add or cancel invocations: walk by index over the entries present now.
  const size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invocations_[i].cancelled || invocations_[i].due > now) continue;
    Component* owner = invocations_[i].owner;
    // The entry is settled before the call, so a one-shot operation can schedule itself again. A
    // repeat advances from its due time, not from now, and runs at most once a frame: due at 1.0
    // with repeat 0.5, a frame at 1.7 runs it once and leaves 1.5, which is due at once next
    // frame.
    if (invocations_[i].repeat > 0.0f)
      invocations_[i].due += invocations_[i].repeat;
    else
      invocations_[i].cancelled = true;
    // The call may add invocations (moving the list): run it from a copy of the name.
    running_op_.assign(invocations_[i].op);
    MemberResult r = Registry::Call(*owner, running_op_, {});
    if (!r.ok) {
      log::error("delayed call failed: " + r.error);
      // Stops a repeating call that fails from logging the same error again at each interval.
      CancelInvokes(owner, running_op_);
    }
  }
  for (Invocation& inv : invocations_)
    if (inv.cancelled) spare_ops_.push_back(std::move(inv.op));
  std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });

  for (auto& d : delayed_destroy_) {
    if (d.due <= now && d.object) {
      pending_destroy_.push_back(d.object);
      d.object.reset();
    }
  }
  // Drops the entries just handed over along with those whose object died before its time was up.
  std::erase_if(delayed_destroy_, [](const DelayedDestroy& d) { return !d.object; });
}

// ----- Frame -----

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(post_mutex_);
  posted_.push_back(std::move(work));
}

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

uint64_t Engine::request_frame() const { return in_frame_ ? Time::frameCount : Time::frameCount + 1; }

// Calls one phase's callback on every started component of its list that is still on. Components switched
// on during the walk wait for the next frame (only the entries present at the start are visited).
template <class Call>
void Engine::RunPhase(int phase, Call call) {
  auto& list = phase_lists_[phase];
  // During a walk the list can only grow or gain holes, as compaction waits for ApplyDeferred, so
  // indices up to n stay valid.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = list[i]; c && c->started_ && c->on_) call(*c);
}

void Engine::Frame(double real_dt) {
  in_frame_ = true;
  ++Time::frameCount;
  // 1. Work posted from other threads (ad events) runs first, on the game thread.
  {
    std::lock_guard lock(post_mutex_);
    // Swapping under the lock and running outside it lets posted work call Post without deadlock;
    // what it posts runs next frame.
    posted_running_.swap(posted_);
  }
  for (auto& work : posted_running_) work();
  posted_running_.clear();

  // 2. Input.
  for (EngineSystem* s : systems_) s->BeginFrame();

  // 3. Time: real time always advances; game time by the scaled, capped frame step.
  Time::unscaledDeltaTime = static_cast<float>(real_dt);
  Time::realtimeAsDouble += real_dt;
  Time::unscaledTime = Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
  // The cap applies before the scale: a 0.5 s frame with a 0.1 s maximum and a timeScale of 2
  // advances the game by 0.2 s.
  const double game_dt = std::min(real_dt, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
  Time::timeAsDouble += game_dt;
  Time::time = static_cast<float>(Time::timeAsDouble);

  // 4. Fixed steps of game time: FixedUpdate, then physics and its contact callbacks.
  const double fixed = Time::fixedDeltaTime;
  fixed_accumulator_ += game_dt;
  int steps = 0;
  // With a fixed step of 0.02, a backlog of 0.05 runs two steps and leaves 0.01, a
  // fixedStepFraction of 0.5.
  while (fixed_accumulator_ + kStepTolerance >= fixed && steps < kMaxFixedStepsPerFrame) {
    RunPendingStarts();
    // Callbacks reading deltaTime in a fixed step see the step length; the frame's own value is
    // put back after the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    RunPhase(Component::kFixedPhase, [](Component& c) { c.FixedUpdate(); });
    for (EngineSystem* s : systems_) s->FixedStep(Time::fixedDeltaTime);
    Time::fixedTime += Time::fixedDeltaTime;
    fixed_accumulator_ -= fixed;
    ++steps;
  }
  // Keeps at most one step of backlog after a capped frame. At a step of 0.02, a backlog of 0.3
  // runs 8 steps, leaves 0.14 and is cut to 0.02.
  if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = std::min(fixed_accumulator_, fixed);
  Time::fixedStepFraction = static_cast<float>(std::clamp(fixed_accumulator_ / fixed, 0.0, 1.0));
  Time::deltaTime = static_cast<float>(game_dt);

  // 5. Update (Start runs first for components that have not started).
  RunPendingStarts();
  RunPhase(Component::kUpdatePhase, [](Component& c) { c.Update(); });

  // 6. Routines, then delayed calls and delayed destroys.
  scheduler_.Tick();
  RunDelayedCalls();

  // 7. Animation: animators, timelines, tweens, particles and path followers.
  RunPhase(Component::kAnimatePhase, [](Component& c) { c.Animate(); });

  // 8. LateUpdate.
  RunPhase(Component::kLatePhase, [](Component& c) { c.LateUpdate(); });

  // 9. Deferred destroys and scene loads; then the host draws.
  ApplyDeferred();
  for (EngineSystem* s : systems_) s->EndFrame();
  in_frame_ = false;
}

void Engine::DrawGUI() {
  RunPhase(Component::kGuiPhase, [](Component& c) { c.OnGUI(); });
}

void Engine::ApplyDeferred() {
  // Destroys queued by teardown callbacks join the loop in progress, except that a component
  // destroy queued while objects are being destroyed waits for the next frame.
  for (size_t i = 0; i < pending_component_destroy_.size(); ++i)
    if (Component* c = pending_component_destroy_[i].get()) DestroyComponentNow(c);
  pending_component_destroy_.clear();
  for (size_t i = 0; i < pending_destroy_.size(); ++i)
    if (GameObject* o = pending_destroy_[i].get()) DestroyNow(o);
  pending_destroy_.clear();

  if (scenes_.pending && scenes_.pending->due_frame <= Time::frameCount) {
    const int index = scenes_.pending->index;
    // Cleared before loading, so a scene load requested while the new scene is built is kept as a
    // fresh request.
    scenes_.pending.reset();
    if (const SceneInfo* info = SceneManager::Lookup(index)) LoadSceneNow(*info);
  }
  CompactFrameList();
  CompactObjects();
}

void Engine::CompactObjects() {
  if (!objects_.WantsCompacting()) return;
  objects_.Compact([](GameObject* o, size_t slot) { o->slot_ = static_cast<int32_t>(slot); });
}

void Engine::LoadSceneNow(const SceneInfo& scene) {
  // Roots are gathered first because destroying changes objects_; their children go with them.
  std::vector<GameObject*> doomed;
  for (GameObject* o : objects_)
    if (!o->transform().parent() && o->scene_ != kPersistentScene) doomed.push_back(o);
  for (GameObject* o : doomed) DestroyNow(o);
  index_.DropEmptyChains();
  // Must precede the build, since CreateObject stamps new objects with the active scene.
  scenes_.active_index = scene.index;
  scenes_.active_name = scene.name;
  log::info("scene " + std::to_string(scene.index) + " \"" + scene.name + "\" loaded");
  {
    // The inner block ends the scope before the notifications, so systems and listeners find the
    // scene's active components awake.
    BuildScope scope(*this);
    if (scene.build) scene.build(*this);
  }
  for (EngineSystem* s : systems_) s->SceneLoaded();
  for (auto& listener : scenes_.loaded_listeners) listener(scene.index);
}

bool Engine::LoadSceneNow(int index) {
  const SceneInfo* info = SceneManager::Lookup(index);
  if (!info) {
    log::error("no scene " + std::to_string(index));
    return false;
  }
  const SceneInfo copy = *info;
  LoadSceneNow(copy);
  return true;
}

void Engine::CompactFrameList() {
  if (!frame_list_dirty_) return;
  for (int phase = 0; phase < Component::kFramePhases; ++phase) {
    auto& list = phase_lists_[phase];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      // Survivors move down in order, so callback order is unchanged, and each learns its new slot
      // for a later Deactivate.
      if (Component* c = list[i]) {
        c->phase_slot_[phase] = static_cast<int32_t>(out);
        list[out++] = c;
      }
    }
    list.resize(out);
  }
  frame_list_dirty_ = false;
}

// ----- Shorthands -----

GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Engine::current().Instantiate(tmpl, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) { Engine::current().Destroy(object, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::current().DontDestroyOnLoad(object); }
GameObject* FindObject(std::string_view name, bool include_inactive) {
  return Engine::current().Find(name, include_inactive);
}
GameObject* FindWithTag(std::string_view tag) { return Engine::current().FindWithTag(tag); }

}  // namespace rk
