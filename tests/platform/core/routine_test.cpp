/*
 * Worker's coroutines and its plain Ping method append to a log as they pass each step, and the
 * tests advance time and compare the log to see when each piece ran. StartCoroutine runs a body up
 * to its first wait and the scheduler resumes it on later frames, while Invoke and InvokeRepeating
 * call registered operations by name. The tests also pin down what ends pending work: stopping one
 * or all routines, cancelling calls, and deactivating or destroying the object.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class Worker : public Component {
 public:
  std::vector<std::string> log;
  RoutineHandle handle;

  // The tag is taken by value so that the coroutine keeps its own copy across the wait; a
  // reference to the caller's temporary would dangle by the time ":end" is logged.
  Routine Timed(float t, std::string tag) {
    log.push_back(tag + ":begin");
    co_await seconds(t);
    log.push_back(tag + ":end");
  }
  Routine RealTimed(float t) {
    co_await real_seconds(t);
    log.push_back("real:end");
  }
  Routine Child() {
    log.push_back("child:begin");
    co_await seconds(0.1f);
    log.push_back("child:end");
  }
  // Awaiting a routine runs it at once and holds the parent until it finishes. Instant has no wait
  // of its own, so everything from "child:end" to "parent:end" is logged in one go.
  Routine Parent() {
    log.push_back("parent:begin");
    co_await Child();
    log.push_back("parent:after-child");
    co_await Instant();
    log.push_back("parent:end");
  }
  // The co_return is what makes this a coroutine, as the body has no co_await.
  Routine Instant() {
    log.push_back("instant");
    co_return;
  }
  // Logs after each wait, so the number of entries equals the number of frames resumed. In the
  // tests, w->Frames is this routine, while a bare Frames(n) is the fixture's call that advances
  // the engine.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await next_frame();
      log.push_back("frame");
    }
  }
  // Stopping does not cut the running body short: it goes on to its next co_await and is not
  // resumed from there.
  Routine StopsItself() {
    log.push_back("self:begin");
    co_await next_frame();
    StopAllCoroutines();
    log.push_back("self:after-stop");
    co_await next_frame();
    log.push_back("self:never");
  }
  void Ping() { log.push_back("ping"); }
};

// Only operations listed here can be reached by name, through Invoke or Registry::Call.
RK_REGISTER(Worker) {
  r.op("Ping", &Worker::Ping);
  r.op("Timed", &Worker::Timed);
}

class RoutineTest : public CoreTest {
 protected:
  Worker* Make() { return engine->CreateObject("w")->AddComponent<Worker>(); }
};

TEST_F(RoutineTest, GameTimeWaitStopsWhileTimeScaleIsZero) {
  Worker* w = Make();
  w->StartCoroutine(w->Timed(1.0f, "t"));
  EXPECT_EQ(w->log, (std::vector<std::string>{"t:begin"})) << "runs at once up to its first wait";
  Run(0.5);
  Time::timeScale = 0.0f;
  Run(5.0);
  EXPECT_EQ(w->log.size(), 1u) << "paused game time does not advance the wait";
  Time::timeScale = 1.0f;
  // Only unpaused time counts: 0.5 + 0.45 = 0.95 s is still short of 1 s, and the 0.1 s below
  // brings it to 1.05.
  Run(0.45);
  EXPECT_EQ(w->log.size(), 1u);
  Run(0.1);
  EXPECT_EQ(w->log.back(), "t:end");
}

TEST_F(RoutineTest, RealTimeWaitRunsWhilePaused) {
  Worker* w = Make();
  Time::timeScale = 0.0f;
  w->StartCoroutine(w->RealTimed(2.0f));
  // 1.9 s is short of the 2 s wait; the next 0.15 s takes it to 2.05. The log is empty so far
  // because RealTimed writes nothing before its wait.
  Run(1.9);
  EXPECT_TRUE(w->log.empty());
  Run(0.15);
  EXPECT_EQ(w->log, (std::vector<std::string>{"real:end"}));
}

TEST_F(RoutineTest, ZeroSecondsContinuesOnTheNextFrame) {
  Worker* w = Make();
  w->StartCoroutine(w->Timed(0.0f, "z"));
  // Even a wait of zero suspends the routine, so ":end" is not logged within StartCoroutine
  // itself.
  EXPECT_EQ(w->log.size(), 1u);
  engine->Frame(1.0 / 60);
  EXPECT_EQ(w->log.back(), "z:end");
}

TEST_F(RoutineTest, ExactWaitEndsOnTheFrameItIsDue) {
  Worker* w = Make();
  w->StartCoroutine(w->Timed(2.0f, "t"));
  // 119 / 60 is about 1.983 s, one frame short of the wait.
  Frames(119);
  EXPECT_EQ(w->log.size(), 1u);
  Frames(1);  // 120 frames of 1/60 s = 2 s, despite rounding in the sum
  EXPECT_EQ(w->log.back(), "t:end");
}

TEST_F(RoutineTest, ChildRoutinesRunInsideTheirParent) {
  Worker* w = Make();
  w->StartCoroutine(w->Parent());
  EXPECT_EQ(w->log, (std::vector<std::string>{"parent:begin", "child:begin"}));
  Run(0.2);
  EXPECT_EQ(w->log, (std::vector<std::string>{"parent:begin", "child:begin", "child:end",
                                              "parent:after-child", "instant", "parent:end"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
  Worker* w = Make();
  RoutineHandle a = w->StartCoroutine(w->Timed(0.1f, "a"));
  w->StartCoroutine(w->Timed(0.1f, "b"));
  w->StartCoroutine(w->Timed(0.1f, "c"));
  w->StopCoroutine(a);
  // The handle counts as stopped straight away, with no frame in between.
  EXPECT_FALSE(engine->scheduler().IsRunning(a));
  Run(0.2);
  // The other two routines are unaffected and still finish in the order they were started.
  EXPECT_EQ(w->log, (std::vector<std::string>{"a:begin", "b:begin", "c:begin", "b:end", "c:end"}));
  w->StartCoroutine(w->Frames(10));
  w->StopAllCoroutines();
  Frames(3);
  EXPECT_EQ(engine->scheduler().running(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfNeverResumes) {
  Worker* w = Make();
  w->StartCoroutine(w->StopsItself());
  Frames(5);
  EXPECT_EQ(w->log, (std::vector<std::string>{"self:begin", "self:after-stop"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
  Worker* w = Make();
  w->StartCoroutine(w->Frames(100));
  Frames(2);
  w->gameObject().SetActive(false);
  // No frame runs between the two calls, so even a momentary deactivation ends the routine; the
  // count stays at the 2 frames logged before it.
  w->gameObject().SetActive(true);
  Frames(5);
  EXPECT_EQ(w->log.size(), 2u);
  EXPECT_EQ(engine->scheduler().running(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerIsNeverResumed) {
  Worker* w = Make();
  w->StartCoroutine(w->Parent());
  // The routine is suspended inside its child at this point, so the parent and the nested child
  // both have to go with the owner.
  engine->Destroy(&w->gameObject());
  Frames(1);
  EXPECT_EQ(engine->scheduler().running(), 0u);
  Run(1.0);  // would touch the freed component if it resumed (ASan catches it)
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefused) {
  Worker* w = Make();
  w->gameObject().SetActive(false);
  EXPECT_FALSE(w->StartCoroutine(w->Timed(0.1f, "x")));
  // Calling Timed only creates the coroutine. A refused start leaves the body unrun, so not even
  // ":begin" is logged.
  EXPECT_TRUE(w->log.empty());
}

TEST_F(RoutineTest, DelayedCallsOnceRepeatingCancelAndDeactivation) {
  Worker* w = Make();
  w->Invoke("Ping", 0.5f);
  EXPECT_TRUE(w->IsInvoking("Ping"));
  Run(0.45);
  EXPECT_TRUE(w->log.empty());
  Run(0.1);
  EXPECT_EQ(w->log.size(), 1u);
  // A single delayed call is no longer pending once it has run.
  EXPECT_FALSE(w->IsInvoking("Ping"));

  w->log.clear();
  w->InvokeRepeating("Ping", 0.1f, 0.25f);
  Run(0.62);  // at 0.1, 0.35, 0.6
  EXPECT_EQ(w->log.size(), 3u);
  w->CancelInvoke("Ping");
  Run(1.0);
  EXPECT_EQ(w->log.size(), 3u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDelayedCallsRunOnUntilCancelledOrDestroyed) {
  Worker* w = Make();
  w->StartCoroutine(w->Frames(10));
  w->Invoke("Ping", 0.2f);
  w->gameObject().SetActive(false);
  EXPECT_EQ(engine->scheduler().running(), 0u) << "routines stop";
  EXPECT_TRUE(w->IsInvoking("Ping"));
  Run(0.25);
  EXPECT_EQ(w->log, (std::vector<std::string>{"ping"})) << "the call scheduled before the deactivation runs";

  // Scheduled while inactive, repeating while inactive, then cancelled.
  w->log.clear();
  w->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Due at 0.1, 0.2 and 0.3 s, so three calls fit into 0.32 s.
  Run(0.32);
  EXPECT_EQ(w->log.size(), 3u);
  // Without a name, all of the component's delayed calls are cancelled, and reactivating the
  // object brings none back.
  w->CancelInvoke();
  w->gameObject().SetActive(true);
  Run(0.5);
  EXPECT_EQ(w->log.size(), 3u);

  // Destroying the object ends its calls (ASan catches a call on the freed component).
  w->Invoke("Ping", 0.1f);
  // Deactivation alone would leave the call pending, so it is the destruction that has to end it.
  w->gameObject().SetActive(false);
  engine->Destroy(&w->gameObject());
  Run(0.5);
}

TEST_F(RoutineTest, DelayedCallOfUnknownOperationIsLoggedNotThrown) {
  Worker* w = Make();
  w->Invoke("Pong", 0.0f);
  Frames(2);
  // The wording is the one the registry gives for an unknown operation, and afterwards no call is
  // left pending.
  EXPECT_TRUE(log::contains("Worker has no operation 'Pong'"));
  EXPECT_FALSE(w->IsInvoking());
}

// A timed sequence called by name (a button, a delayed call, a scenario) runs on its component like one
// started in code: it takes its arguments, waits its game time, and stops with its object.
TEST_F(RoutineTest, ATimedSequenceCalledByNameRunsOnItsComponentAndStopsWithIt) {
  Worker* w = engine->CreateObject("w")->AddComponent<Worker>();
  // The call reports ok while the sequence is still waiting: it means started, not finished.
  ASSERT_TRUE(Registry::Call(*w, "Timed", std::vector<Value>{Value(0.5f), Value(std::string("named"))}).ok);
  EXPECT_EQ(w->log, (std::vector<std::string>{"named:begin"}));
  Run(0.4);
  EXPECT_EQ(w->log.size(), 1u) << "still waiting its 0.5 s";
  Run(0.2);
  EXPECT_EQ(w->log, (std::vector<std::string>{"named:begin", "named:end"}));

  ASSERT_TRUE(Registry::Call(*w, "Timed", std::vector<Value>{Value(0.5f), Value(std::string("cut"))}).ok);
  w->gameObject().SetActive(false);
  // Twice the 0.5 s wait, so a missing "cut:end" can only come from the deactivation.
  Run(1.0);
  EXPECT_EQ(w->log.back(), "cut:begin") << "deactivating its object stops it";
}

}  // namespace
}  // namespace rk::testing
