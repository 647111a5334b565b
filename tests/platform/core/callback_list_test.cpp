/*
 * Checks what a callback list does when it is changed while it runs, and how calls bound by
 * operation name reach a component. Counter offers its methods through the registry, and the tests
 * judge a run by its fields or by the log that the CoreTest fixture clears beforehand.
 */
#include "platform/core/callback_list.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class Counter : public Component {
 public:
  int hits = 0;
  float last = 0.0f;
  void Hit() { ++hits; }
  void Set(float v) { last = v; }
};
RK_REGISTER(Counter) {
  r.op("Hit", &Counter::Hit);
  r.op("Set", &Counter::Set);
}

class CallbackListTest : public CoreTest {};

TEST_F(CallbackListTest, ListenersAddedOrRemovedWhileRunningTakeEffectAsDocumented) {
  CallbackList<> list;
  std::vector<std::string> calls;
  int second = 0;
  list.AddListener([&] {
    calls.push_back("first");
    list.RemoveListener(second);                         // removed while the list runs: skipped at once
    list.AddListener([&] { calls.push_back("late"); });  // added while it runs: next run
  });
  // The first callback captures second by reference, so it sees the id stored here although it was
  // added earlier.
  second = list.AddListener([&] { calls.push_back("second"); });
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  // The first callback plus one late callback from each of the two runs makes 3.
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(CallbackListTest, BoundCallsReachRegisteredOperationsAndSkipDeadTargets) {
  Counter* c = engine->CreateObject("c")->AddComponent<Counter>();
  CallbackList<float> changed;
  changed.AddCall(c, "Set", {}, /*pass_argument=*/true);
  changed.Invoke(0.25f);
  EXPECT_FLOAT_EQ(c->last, 0.25f);

  CallbackList<> click;
  click.AddCall(c, "Hit");
  // An unregistered name costs only a log line: hits ends at 1, from the call bound before it.
  click.AddCall(c, "Hti");
  click.Invoke();
  EXPECT_EQ(c->hits, 1);
  EXPECT_TRUE(log::contains("Counter has no operation 'Hti'"));
  engine->DestroyImmediate(&c->gameObject());
  click.Invoke();  // the target is gone: logged, nothing touched
  EXPECT_TRUE(log::contains("its target is gone"));
}

}  // namespace
}  // namespace rk::testing
