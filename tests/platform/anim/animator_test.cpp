/*
 * Builds animators from named states, moves their time on and checks which events fire, which
 * state is current and where tracked children stand. Many tests call Advance with exact steps,
 * while Run and Frames go through the engine and so bring in the time scale. An event is a call by
 * name to the registered operations of the components on the animator's object, where the probe
 * notes what it receives. Events, tracks, transitions and follow-on states are chained onto the
 * result of AddState.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim_probe.h"
#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk::testing {
namespace {

class AnimatorTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    object = engine->CreateObject("passenger");
    probe = object->AddComponent<AnimProbe>();
    anim = object->AddComponent<Animator>();
  }
  GameObject* object = nullptr;
  AnimProbe* probe = nullptr;
  Animator* anim = nullptr;
};

// Steps chosen as binary fractions, so the times add up exactly and "lands on the event" really lands.
struct PassCase {
  const char* name;
  float duration;
  bool loop;
  float event_time;
  std::vector<float> steps;  // seconds per Advance; a negative step means Play("s") again before advancing
  // How many times the event must have fired after the last step.
  int expected;
};

TEST_F(AnimatorTest, EventFiresOncePerPassThroughItsTime) {
  // In the three-pass case, 26 steps of 0.125 make 3.25 seconds, so the event fires at 0.5, 1.5
  // and 2.5. An event at the start fires at 0, 1 and 2, and landing exactly on 3 does not begin
  // the next pass yet. One step of 3.5 crosses 0.25, 1.25, 2.25 and 3.25, which gives 4.
  const std::vector<PassCase> cases = {
      {"one pass of a held state", 1.0f, false, 0.5f, std::vector<float>(16, 0.125f), 1},
      {"looping state over three passes", 1.0f, true, 0.5f, std::vector<float>(26, 0.125f), 3},
      {"looping state, event at the start", 1.0f, true, 0.0f, std::vector<float>(12, 0.25f), 3},
      {"event at the end of a held state", 1.0f, false, 1.0f, std::vector<float>(24, 0.125f), 1},
      {"event past the end fires at the end", 1.0f, false, 5.0f, {0.75f, 0.75f, 0.75f}, 1},
      {"one long frame jumps over the event", 1.0f, false, 0.25f, {0.75f}, 1},
      {"a long frame over several loops fires each pass", 1.0f, true, 0.25f, {3.5f}, 4},
      {"a frame lands exactly on the event", 1.0f, false, 0.5f, {0.5f, 0.0f, 0.0f, 0.25f, 0.25f}, 1},
      {"a looping frame lands exactly on the end", 1.0f, true, 1.0f, {1.0f, 0.0f, 1.0f}, 2},
      {"Play restarts the pass", 1.0f, false, 0.5f, {0.75f, -1.0f, 0.75f}, 2},
      {"Play before the event does not fire it twice", 1.0f, false, 0.5f, {0.25f, -1.0f, 0.75f}, 1},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so no state or count carries over.
    Animator* a = engine->CreateObject(c.name)->AddComponent<Animator>();
    AnimProbe* p = a->gameObject().AddComponent<AnimProbe>();
    a->AddState("s", c.duration, c.loop).Event(c.event_time, "Ping");
    a->Play("s");
    for (float step : c.steps) {
      if (step < 0.0f)
        a->Play("s");
      else
        a->Advance(step);
    }
    EXPECT_EQ(p->pings, c.expected);
  }
}

TEST_F(AnimatorTest, EventsRunInGameTimeThroughTheFrame) {
  anim->AddState("walking", 0.5f, true).Event(0.25f, "Ping");
  anim->Play("walking");
  Run(2.0);  // four passes
  EXPECT_EQ(probe->pings, 4);
  Time::timeScale = 0.0f;
  Run(2.0);
  EXPECT_EQ(probe->pings, 4) << "a paused game holds a game-time animator";
  anim->unscaledTime = true;
  // One second of unscaled time is two more passes of 0.5 seconds, so the count goes from 4 to 6.
  Run(1.0);
  EXPECT_EQ(probe->pings, 6) << "an unscaled animator runs while the game is paused";
}

TEST_F(AnimatorTest, EventArgumentsReachEveryComponentThatHasTheOperation) {
  AnimProbe* second = object->AddComponent<AnimProbe>();
  anim->AddState("s", 1.0f)
      .Event(0.1f, "Count", 3)
      .Event(0.2f, "Scale", 0.5f)
      .Event(0.3f, "Say", std::string("hi"))
      .Event(0.4f, "Ping", 7)  // an operation without parameters takes the call without the argument
      .Event(0.5f, "Nobody");
  anim->Play("s");
  anim->Advance(1.0f);
  // One Advance over the whole state delivers its events in time order. The text shows 0.500000
  // because std::to_string prints six decimals, and the event without a receiver adds no entry.
  const std::vector<std::string> want = {"Count 3", "Scale 0.500000", "Say hi", "Ping"};
  EXPECT_EQ(probe->log, want);
  EXPECT_EQ(second->log, want);
  EXPECT_TRUE(log::contains("message 'Nobody' to 'passenger' has no receiver"));
}

TEST_F(AnimatorTest, FollowOnStateCarriesTheRestOfTheFrame) {
  anim->AddState("Idle", 2.0f, true);
  anim->AddState("entering", 0.5f).Event(0.5f, "Ping").Then("seated");
  anim->AddState("seated", 1.0f).Event(0.0f, "Count", 1);
  anim->Play("entering");
  // The first state uses 0.5 of the 0.75 seconds and fires the event at its end. The other 0.25
  // runs in the follow-on state, whose event at time 0 fires in the same call.
  anim->Advance(0.75f);
  EXPECT_EQ(anim->currentState(), "seated");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.25f);
  EXPECT_EQ(probe->log, (std::vector<std::string>{"Ping", "Count 1"}));
  anim->Advance(2.0f);
  EXPECT_EQ(anim->currentState(), "seated") << "a state without a follow-on holds its end";
  // The state has now been given 2.25 seconds but lasts 1, so its normalized time stops at 1.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, NormalizedTimeCountsPasses) {
  anim->AddState("loop", 2.0f, true);
  anim->Play("loop");
  anim->Advance(3.0f);
  // 3 seconds of a 2 second loop are 1.5 passes. passes() counts only the completed one.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.5f);
  EXPECT_EQ(anim->passes(), 1);
}

TEST_F(AnimatorTest, TransitionsOnBoolsAndTriggers) {
  anim->AddState("default", 1.0f, true).OnTrigger("transition", "out").WhenBool("walking", true, "walk");
  anim->AddState("walk", 1.0f, true).WhenBool("walking", false, "default");
  anim->AddState("out", 1.0f).OnTrigger("back", "default", /*at_end=*/true);
  anim->Play("default");
  anim->Advance(0.25f);
  anim->SetBool("walking", true);
  anim->Advance(0.25f);
  EXPECT_EQ(anim->currentState(), "walk");
  anim->SetBool("walking", false);
  anim->Advance(0.25f);
  EXPECT_EQ(anim->currentState(), "default");

  anim->SetTrigger("transition");
  anim->Advance(0.25f);
  EXPECT_EQ(anim->currentState(), "out");
  EXPECT_FALSE(anim->GetTrigger("transition")) << "the transition consumes its trigger";
  anim->SetTrigger("back");
  anim->Advance(0.5f);
  EXPECT_EQ(anim->currentState(), "out") << "an at-end transition waits for the pass to end";
  anim->Advance(0.75f);
  EXPECT_EQ(anim->currentState(), "default");
  // The state called out was given 0.25, 0.5 and 0.75 seconds, 1.5 in all. It lasts 1, so 0.5 is
  // left for the default state. The first 0.25 counts because a transition that is ready is taken
  // before the frame's time is spent.
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.5f) << "the rest of the frame runs in the new state";

  anim->SetTrigger("back");
  anim->ResetTrigger("back");
  EXPECT_FALSE(anim->GetTrigger("back"));
}

TEST_F(AnimatorTest, ReenablingReturnsToTheDefaultStateUnlessKept) {
  anim->AddState("default", 1.0f, true);
  anim->AddState("vibration", 1.0f);
  // No Play is called here: running a frame is enough to enter the default state.
  Frames(1);
  EXPECT_EQ(anim->currentState(), "default") << "the first state added is the default";
  anim->Play("vibration");
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(anim->currentState(), "default");
  anim->keepStateOnDisable = true;
  anim->Play("vibration");
  // This switches off only the component, where the step above switched off the whole object. The
  // flag set just before makes the state survive.
  anim->setEnabled(false);
  anim->setEnabled(true);
  EXPECT_EQ(anim->currentState(), "vibration");
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
  anim->AddState("Idle", 1.0f, true);
  anim->Play("Idle");
  // State names are case-sensitive, so this one is unknown and the current state keeps playing.
  anim->Play("idle");
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(log::contains("animator on 'passenger' has no state 'idle'"));
}

// Receivers that change the animator or its object from inside an event.
class Sitter : public Component {
 public:
  int sits = 0;
  void Sitting() {
    ++sits;
    // Runs while Advance is still handing out events, so Advance has to check after each event
    // whether its object is still active.
    gameObject().SetActive(false);
  }
  // Destroys the animator while its own Advance is still running, so Advance may not touch its
  // members once this returns.
  void Vanish() { engine().DestroyImmediate(&gameObject()); }
  void Default() { GetComponent<Animator>()->Play("default"); }
};
RK_REGISTER(Sitter) {
  r.op("Sitting", &Sitter::Sitting);
  r.op("Vanish", &Sitter::Vanish);
  r.op("Default", &Sitter::Default);
}

TEST_F(AnimatorTest, EventsMayDeactivateDestroyOrReplayTheirOwnObject) {
  Sitter* sitter = object->AddComponent<Sitter>();
  // Both events are due at 0.5. The first switches the object off, so the second is held back
  // although it was reached in the same step.
  anim->AddState("entering", 0.5f).Event(0.5f, "Sitting").Event(0.5f, "Ping");
  anim->Play("entering");
  anim->Advance(1.0f);
  EXPECT_EQ(sitter->sits, 1);
  EXPECT_EQ(probe->pings, 0) << "events after the object went inactive are not delivered";

  GameObject* truck = engine->CreateObject("gastruck");
  Animator* a = truck->AddComponent<Animator>();
  AnimProbe* p = truck->AddComponent<AnimProbe>();
  truck->AddComponent<Sitter>();
  a->AddState("default", 1.0f, true).Event(0.5f, "Ping");
  // The event at 0.25 switches to the default state, so the ping at 0.3 belongs to a pass that has
  // ended, even though the step of 0.5 covers it.
  a->AddState("destroytruck", 0.5f).Event(0.25f, "Default").Event(0.3f, "Ping");
  a->Play("destroytruck");
  a->Advance(0.5f);
  EXPECT_EQ(a->currentState(), "default");
  EXPECT_EQ(p->pings, 0) << "a Play from an event ends the old pass";
  a->Advance(0.75f);
  // This ping comes from the default state's own event at 0.5.
  EXPECT_EQ(p->pings, 1);

  GameObject* heli = engine->CreateObject("heli");
  Animator* h = heli->AddComponent<Animator>();
  heli->AddComponent<Sitter>();
  // The second event would call into a destroyed object if the animator went on after the first.
  h->AddState("helidestroy", 0.5f).Event(0.25f, "Vanish").Event(0.3f, "Vanish");
  h->Play("helidestroy");
  // The plain pointer dangles once the object is destroyed. The Ref turns false instead, so it can
  // still be tested.
  const Ref<Animator> alive(h);
  h->Advance(1.0f);
  EXPECT_FALSE(alive);
}

TEST_F(AnimatorTest, TracksMoveChildTransforms) {
  GameObject* body = engine->CreateObject("body", &object->transform());
  engine->CreateObject("wheel", &body->transform());
  // Paths start at the animator's object, so the wheel is reached through the body. The last track
  // names a child that does not exist, and the other two must still play.
  anim->AddState("Jump", 1.0f)
      .Track("body", AnimationTrack::Property::Position,
             {{0.0f, {0, 0, 0}}, {0.5f, {0, 2, 0}}, {1.0f, {0, 0, 0}}})
      .Track("body/wheel", AnimationTrack::Property::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}})
      .Track("missing", AnimationTrack::Property::Scale, {{0.0f, {2, 2, 2}}});
  anim->Play("Jump");
  anim->Advance(0.25f);
  // The height goes from 0 to 2 over half a second, so halfway there, at 0.25, it is 1.
  EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-5f);
  anim->Advance(0.25f);
  EXPECT_NEAR(body->transform().localPosition().y, 2.0f, 1e-5f);
  // At 0.5 seconds the wheel has made half of its 90 degree turn.
  EXPECT_NEAR(body->transform().Find("wheel")->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, RegisteredOperationsPlayAndSetParameters) {
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("walking", 1.0f, true);
  // Called by name with a list of values, the way data-driven callers reach an animator without
  // knowing its type.
  EXPECT_TRUE(Registry::Call(*anim, "Play", std::vector<Value>{std::string("walking")}).ok);
  EXPECT_EQ(anim->currentState(), "walking");
  EXPECT_TRUE(Registry::Call(*anim, "SetBool", std::vector<Value>{std::string("run"), true}).ok);
  EXPECT_TRUE(anim->GetBool("run"));
  const TypeInfo* t = Registry::Find("Animator");
  ASSERT_NE(t, nullptr);
  // The current state can also be read by name, and the value comes back as a string.
  EXPECT_EQ(std::get<std::string>(Registry::Get(anim, *t, "currentState").value), "walking");
}

}  // namespace
}  // namespace rk::testing
