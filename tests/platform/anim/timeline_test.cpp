/*
 * Steps a Timeline through simulated engine time and checks its clock, signals, wrap modes,
 * activation tracks and reaction to being stopped, deactivated or destroyed. The fixture places
 * one four-second timeline beside a probe that counts pings; each test sets up signals or tracks,
 * advances the engine with Run or Frames, then reads the clock and the counts. Signals call either
 * a lambda or an operation named by a string. Running clocks are compared with a frame or two of
 * slack, since time moves in whole frames, while frozen and reset clocks are compared exactly.
 */
#include "platform/anim/timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_probe.h"
#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk::testing {
namespace {

// Freezes the timeline it controls once, as a cut-scene waits for the player.
class FreezeHandler : public Component {
 public:
  Ref<Timeline> playable;
  bool isPause = true;
  void StopPlayable() {
    // The flag works as a latch: after ResumePlayable has cleared it, a later call leaves the
    // speed alone. That lets one handler serve several freeze signals while the playhead passes
    // those after the resume.
    if (isPause && playable) playable->SetSpeed(0.0f);
  }
  void ResumePlayable() {
    isPause = false;
    if (playable) playable->SetSpeed(1.0f);
  }
};
// These strings are the names that AddSignal and Registry::Call use below, so renaming an
// operation here means changing the strings there too.
RK_REGISTER(FreezeHandler) {
  r.op("StopPlayable", &FreezeHandler::StopPlayable);
  r.op("ResumePlayable", &FreezeHandler::ResumePlayable);
}

class TimelineTest : public CoreTest {
 protected:
  // The base SetUp has to come first, because the next line already uses the engine. Duration and
  // wrap mode are set after the timeline has been added without a build scope, so it may already
  // be playing when they change.
  void SetUp() override {
    CoreTest::SetUp();
    object = engine->CreateObject("intro");
    probe = object->AddComponent<AnimProbe>();
    timeline = object->AddComponent<Timeline>();
    timeline->duration = 4.0f;
    timeline->wrapMode = Timeline::WrapMode::None;
  }
  GameObject* object = nullptr;
  AnimProbe* probe = nullptr;
  Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, SpeedZeroFreezesInPlaceAndSpeedOneResumes) {
  timeline->AddSignal(2.0f, probe, "Ping");
  EXPECT_TRUE(timeline->isPlaying()) << "plays on awake";
  Run(1.0);
  // Kept to compare with exact equality after three frozen seconds; a tolerance there would let a
  // slow creep through.
  const float frozen_at = timeline->time();
  EXPECT_NEAR(frozen_at, 1.0f, 1.0f / 60.0f);
  timeline->SetSpeed(0.0f);
  Run(3.0);
  EXPECT_EQ(timeline->time(), frozen_at) << "time stays";
  EXPECT_TRUE(timeline->isPlaying()) << "a frozen timeline is still playing";
  EXPECT_EQ(probe->pings, 0) << "no signal while frozen";
  timeline->SetSpeed(1.0f);
  // From about 1.0 the clock reaches 2.5 and crosses the signal at 2.0. The further second ends
  // near 3.5, still short of the duration of 4, so the pass never ends and a second ping could
  // only be a repeat.
  Run(1.5);
  EXPECT_EQ(probe->pings, 1);
  EXPECT_NEAR(timeline->time(), frozen_at + 1.5f, 1.0f / 30.0f);
  Run(1.0);
  EXPECT_EQ(probe->pings, 1) << "once per pass";
}

TEST_F(TimelineTest, SignalThatFreezesDoesNotFireAgainOnResume) {
  FreezeHandler* handler = object->AddComponent<FreezeHandler>();
  handler->playable = timeline;
  timeline->AddSignal(1.0f, handler, "StopPlayable");
  timeline->AddSignal(1.0f, probe, "Ping");
  // The clock freezes near 1.0, and the resume plus 2.5 seconds carries it to about 3.5. This
  // signal is crossed on the way, but the handler's latch is already cleared, so the speed stays
  // 1.
  timeline->AddSignal(3.0f, handler, "StopPlayable");
  Run(2.0);
  EXPECT_EQ(timeline->speed(), 0.0f);
  EXPECT_EQ(probe->pings, 1) << "signals at the same time all fire";
  const float frozen_at = timeline->time();
  EXPECT_NEAR(frozen_at, 1.0f, 1.0f / 60.0f);
  EXPECT_TRUE(Registry::Call(*handler, "ResumePlayable").ok);
  Run(2.5);
  EXPECT_EQ(probe->pings, 1);
  EXPECT_GT(timeline->time(), 3.0f) << "after a resume the later freeze no longer holds it";
}

// The end_signals count is expected twice over: from a signal placed exactly at the duration and
// from the reachedEnd event.
struct WrapCase {
  const char* name;
  Timeline::WrapMode mode;
  double run_seconds;
  int end_signals;
  int stops;
  bool playing_after;
};

// With a duration of 4, the loop case passes its end at 4, 8 and 12, and the extra half second
// keeps frame rounding from changing the count of three. The other two run 2 seconds past the end,
// so an end reported again on later frames would show.
TEST_F(TimelineTest, EndSignalAndStoppedPerWrapMode) {
  const std::vector<WrapCase> cases = {
      {"none stops at the end", Timeline::WrapMode::None, 6.0, 1, 1, false},
      {"hold keeps its last frame", Timeline::WrapMode::Hold, 6.0, 1, 0, true},
      {"loop passes three times", Timeline::WrapMode::Loop, 12.5, 3, 0, true},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Timeline* t = engine->CreateObject(c.name)->AddComponent<Timeline>();
    t->duration = 4.0f;
    t->wrapMode = c.mode;
    int end_signals = 0, stops = 0, ends = 0;
    t->AddSignal(4.0f, [&] { ++end_signals; });
    t->stopped.AddListener([&] { ++stops; });
    t->reachedEnd.AddListener([&] { ++ends; });
    Run(c.run_seconds);
    EXPECT_EQ(end_signals, c.end_signals);
    EXPECT_EQ(ends, c.end_signals);
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(t->isPlaying(), c.playing_after);
    // The listeners capture this iteration's counters by reference. A holding or looping timeline
    // left alive would call them during the next case, after those locals are gone.
    engine->DestroyImmediate(&t->gameObject());
  }
}

TEST_F(TimelineTest, StopReturnsToTheStartAndPlayGoesOnFromTheCurrentTime) {
  timeline->AddSignal(0.5f, probe, "Ping");
  int stops = 0;
  timeline->stopped.AddListener([&] { ++stops; });
  Run(1.0);
  timeline->Pause();
  Run(1.0);
  EXPECT_NEAR(timeline->time(), 1.0f, 1.0f / 60.0f);
  timeline->Resume();
  Run(0.5);
  EXPECT_NEAR(timeline->time(), 1.5f, 1.0f / 30.0f);
  // Speed is set to zero first so that the check for 1 after the stop proves a reset.
  timeline->SetSpeed(0.0f);
  timeline->Stop();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(timeline->time(), 0.0f);
  EXPECT_EQ(timeline->speed(), 1.0f) << "a stop resets the root speed, as a fresh play starts";
  // The seek happens while stopped, and Play starts from 3.0 instead of 0. The one ping counted at
  // the end dates from the first second of play.
  timeline->SetTime(3.0f);
  timeline->Play();
  Run(0.5);
  EXPECT_NEAR(timeline->time(), 3.5f, 1.0f / 30.0f);
  EXPECT_EQ(probe->pings, 1) << "a seek does not fire the signals it skips";
}

TEST_F(TimelineTest, ActivationTrackShowsAnObjectOverItsRange) {
  GameObject* caption = engine->CreateObject("caption");
  caption->SetActive(false);
  Timeline* t = engine->CreateObject("cut")->AddComponent<Timeline>();
  t->playOnAwake = false;
  t->duration = 3.0f;
  t->wrapMode = Timeline::WrapMode::None;
  // The two numbers are start and end times, not start and length: the caption is hidden at 0.5,
  // shown at 1.5 and hidden again at 2.5.
  t->AddActivation(caption, 1.0f, 2.0f, Timeline::PostPlayback::Revert);
  t->Play();
  Run(0.5);
  EXPECT_FALSE(caption->activeSelf());
  Run(1.0);
  EXPECT_TRUE(caption->activeSelf());
  Run(1.0);
  EXPECT_FALSE(caption->activeSelf());
  // Seeking back into the range shows the caption again once a frame has run. Stop then restores
  // the inactive state without needing another frame.
  t->SetTime(1.5f);
  Frames(1);
  EXPECT_TRUE(caption->activeSelf());
  t->Stop();
  EXPECT_FALSE(caption->activeSelf()) << "reverted to its state at play";
}

TEST_F(TimelineTest, RunsInGameTimeAndHoldsWhilePaused) {
  Time::timeScale = 0.0f;
  Run(1.0);
  EXPECT_EQ(timeline->time(), 0.0f);
  timeline->unscaledTime = true;
  Run(1.0);
  EXPECT_NEAR(timeline->time(), 1.0f, 1.0f / 60.0f);
}

TEST_F(TimelineTest, SignalsMayStopTheTimelineOrDestroyItsObject) {
  // Both signals are due in the same step and fire in the order added, so the stop comes before
  // the ping.
  timeline->AddSignal(1.0f, [&] { timeline->Stop(); });
  timeline->AddSignal(1.0f, probe, "Ping");
  Run(1.5);
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(probe->pings, 0) << "signals after a stop in the same step are dropped";

  GameObject* other = engine->CreateObject("other");
  Timeline* t = other->AddComponent<Timeline>();
  // The timeline is destroyed from inside its own signal call, so the code that fires signals must
  // not touch it or go on to the next signal afterwards.
  t->AddSignal(0.5f, [&] { engine->DestroyImmediate(other); });
  t->AddSignal(0.5f, [] { FAIL() << "ran after its timeline was destroyed"; });
  Run(1.0);

  GameObject* gone = engine->CreateObject("gone");
  AnimProbe* target = gone->AddComponent<AnimProbe>();
  Timeline* u = engine->CreateObject("u")->AddComponent<Timeline>();
  u->AddSignal(0.5f, target, "Ping");
  // Only the target goes; the timeline on the other object keeps running, reaches the signal and
  // logs a message in place of the call.
  engine->DestroyImmediate(gone);
  Run(1.0);
  EXPECT_TRUE(log::contains("callback 'Ping' skipped: its target is gone"));
}

// Unlike Pause and Resume, switching the object off ends the play, so the two seconds already run
// are lost.
TEST_F(TimelineTest, ReactivationPlaysFromTheStart) {
  Run(2.0);
  object->SetActive(false);
  EXPECT_FALSE(timeline->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_EQ(timeline->time(), 0.0f);
}

}  // namespace
}  // namespace rk::testing
