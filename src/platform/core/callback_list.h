#pragma once
// A callback list filled in the scene (a button's click, a slider's change, an ad's reward). Listeners
// run in the order they were added; one added while the list runs waits for the next run, one removed
// while it runs is skipped from then on.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace rk {

class Component;

// A call bound by name: a registered operation of a component, with fixed arguments.
struct BoundCall {
  Ref<Component> target;
  std::string operation;
  std::vector<Value> args;
  // True when the call should also receive the list's own argument (a slider's value).
  bool pass_argument = false;
};

// Runs a bound call; a missing target or a wrong name is logged, never thrown.
void RunBoundCall(const BoundCall& call, const Value* argument = nullptr);

template <class... Args>
class CallbackList {
 public:
  using Listener = std::function<void(Args...)>;

  CallbackList() = default;
  CallbackList(const CallbackList& o) : entries_(o.entries_), added_(o.added_), next_id_(o.next_id_) {}
  CallbackList& operator=(const CallbackList& o) {
    entries_ = o.entries_;
    added_ = o.added_;
    next_id_ = o.next_id_;
    return *this;
  }
  ~CallbackList() { *alive_ = false; }

  int AddListener(Listener l) { return Add(Entry{next_id_, std::move(l), {}}); }
  // Binds a registered operation by name (the scene's wiring).
  int AddCall(Component* target, std::string operation, std::vector<Value> args = {},
              bool pass_argument = false) {
    return Add(
        Entry{next_id_, nullptr,
              BoundCall{Ref<Component>(target), std::move(operation), std::move(args), pass_argument}});
  }
  void RemoveListener(int id) {
    for (auto* list : {&entries_, &added_})
      for (auto& e : *list)
        if (e->id == id) e->id = 0;
    Settle();
  }
  void RemoveAllListeners() {
    for (auto* list : {&entries_, &added_})
      for (auto& e : *list) e->id = 0;
    Settle();
  }
  size_t size() const {
    size_t n = 0;
    for (const auto* list : {&entries_, &added_})
      for (const auto& e : *list) n += e->id != 0;
    return n;
  }

  // While the list runs it is never reallocated: listeners removed meanwhile are only marked (and
  // skipped), listeners added meanwhile wait for the next run. A listener may destroy the list's owner:
  // the entry being called stays alive through the call, and the run stops there. Nothing is allocated.
  void Invoke(Args... args) {
    const std::shared_ptr<bool> alive = alive_;
    ++running_;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const std::shared_ptr<Entry> e = entries_[i];
      if (e->id == 0) continue;
      if (e->fn) {
        e->fn(args...);
      } else if constexpr (sizeof...(Args) == 1) {
        const Value v = ToValue(args...);
        RunBoundCall(e->call, &v);
      } else {
        RunBoundCall(e->call);
      }
      if (!*alive) return;
    }
    --running_;
    Settle();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    BoundCall call;
  };
  int Add(Entry e) {
    (running_ ? added_ : entries_).push_back(std::make_shared<Entry>(std::move(e)));
    return next_id_++;
  }
  void Settle() {
    if (running_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->id == 0; });
    for (auto& e : added_)
      if (e->id != 0) entries_.push_back(std::move(e));
    added_.clear();
  }
  template <class A>
  static Value ToValue(const A& a) {
    if constexpr (std::is_same_v<A, float>)
      return a;
    else if constexpr (std::is_same_v<A, int>)
      return a;
    else if constexpr (std::is_same_v<A, bool>)
      return a;
    else if constexpr (std::is_convertible_v<A, std::string>)
      return std::string(a);
    else
      return {};
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<std::shared_ptr<Entry>> added_;
  int next_id_ = 1;
  int running_ = 0;
  // Read by a running Invoke after each listener: false once the list itself is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rk
