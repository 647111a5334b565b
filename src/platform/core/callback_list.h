#pragma once
// A callback list filled in the scene (a button's click, a slider's change, an ad's reward). Listeners
// run in the order they were added; a listener added or removed while the list runs takes effect next time.
#include <functional>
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

  int AddListener(Listener l) {
    entries_.push_back({next_id_, std::move(l), {}});
    return next_id_++;
  }
  // Binds a registered operation by name (the scene's wiring).
  int AddCall(Component* target, std::string operation, std::vector<Value> args = {},
              bool pass_argument = false) {
    entries_.push_back(
        {next_id_, nullptr,
         BoundCall{Ref<Component>(target), std::move(operation), std::move(args), pass_argument}});
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  void Invoke(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.fn) {
        e.fn(args...);
      } else if constexpr (sizeof...(Args) == 1) {
        const Value v = ToValue(args...);
        RunBoundCall(e.call, &v);
      } else {
        RunBoundCall(e.call);
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    BoundCall call;
  };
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
  std::vector<Entry> entries_;
  int next_id_ = 1;
};

}  // namespace rk
