// Cut-scene helpers: the timeline freeze, typed captions, the first-time skip button, delayed callbacks.
#include "frontend/cutscene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace rk::testing {
namespace {

// The store lives in memory and is reached by the code under test through the global
// ProgressPrefs::store, which SetUp points at it before the engine exists.
class CutsceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    // Messages and time are shared by the whole process; clearing them keeps an earlier test's log
    // line or clock out of this one.
    log::clear_recent();
    Time::Reset();
    store = OpenMemoryStore();
    ProgressPrefs::store = store.get();
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The engine goes first, so anything destroyed with it can still reach the store. The two
    // static pointers are then cleared, so none is left for the next test.
    engine.reset();
    ProgressPrefs::store = nullptr;
    TextTyper::ins = nullptr;
  }
  void Seconds(float s) {
    // Rounds to whole frames of 0.02 s: 0.96 gives 48 frames and 0.06 gives 3.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine->Frame(0.02);
  }
  TextTyper* Caption(const std::string& text) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("Caption");
    // The text must be there before the typer is added: the typer takes it over and leaves the
    // Text empty, as the first test checks.
    o->AddComponent<Text>()->text = text;
    o->AddComponent<AudioSource>()->playOnAwake = false;
    return o->AddComponent<TextTyper>();
  }
  std::unique_ptr<ProgressStore> store;
  std::unique_ptr<Engine> engine;
};

TEST_F(CutsceneTest, ACaptionIsTypedOneCharacterAtATimeEvenBeyondAscii) {
  TextTyper* typer = Caption("Chalo, bhaiyā! ऑटो ✓ ok");  // 23 characters, more bytes
  Text* text = typer->textComp.get();
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(typer->length(), 23);
  engine->Frame(0.02);  // Start sets the delay and rate every later typing uses
  typer->StartTyping();
  // The first character comes about 1 s after StartTyping: none at 0.96 s, one at 1.02 s.
  Seconds(0.96f);
  EXPECT_EQ(text->text, "");
  Seconds(0.06f);
  EXPECT_EQ(text->text, "C");
  Seconds(1.2f);  // 12 more characters (one each 0.1 s)
  EXPECT_EQ(typer->counter, 13);
  EXPECT_EQ(text->text, "Chalo, bhaiyā") << "ā is one character of two bytes";
  // A call during typing is refused with a log line and does not start over; the 10 characters
  // still to come appear in the next 1.2 s.
  typer->StartTyping();
  EXPECT_EQ(log::recent().back(), "Caption : Is already typing!");
  Seconds(1.2f);
  EXPECT_EQ(text->text, "Chalo, bhaiyā! ऑटो ✓ ok");
  EXPECT_FALSE(typer->IsTyping());
  EXPECT_GE(typer->audioComp->volume, 0.9f);
  EXPECT_LE(typer->audioComp->volume, 1.1f);
  // Stopped and started again: the caption is appended from its first character.
  typer->StopTyping();
  typer->StartTyping();
  // Covers the 1 s delay and the characters due at about 1.0, 1.1 and 1.2 s, hence "Cha".
  Seconds(1.25f);
  EXPECT_EQ(text->text, "Chalo, bhaiyā! ऑटो ✓ okCha");
}

TEST_F(CutsceneTest, AnEmptyCaptionTypesNothing) {
  TextTyper* typer = Caption("");
  engine->Frame(0.02);
  typer->StartTyping();
  // Checked before any frame runs, so an empty caption does not even begin the delay.
  EXPECT_FALSE(typer->IsTyping());
  Seconds(2.0f);
  EXPECT_EQ(typer->textComp->text, "");
  EXPECT_EQ(typer->counter, 0);
}

TEST_F(CutsceneTest, TheSkipButtonIsHiddenOnlyOnTheVeryFirstCutscene) {
  // Both passes share one store: the first hides its button and leaves "cutscene" at 1, which the
  // second pass finds, so its button stays.
  for (bool first : {true, false}) {
    GameObject* skip = engine->CreateObject("SkipButton");
    skip->AddComponent<skipOn>();
    engine->Frame(0.02);
    EXPECT_EQ(skip->activeSelf(), !first);
    EXPECT_EQ(store->GetInt("cutscene"), 1);
  }
}

TEST_F(CutsceneTest, ATimelineFreezesOnceAndRunsOnAfterResuming) {
  GameObject* o = engine->CreateObject("Intro");
  auto* timeline = o->AddComponent<Timeline>();
  auto* handler = o->AddComponent<TimeLineHandler>();
  handler->Playable = timeline;
  handler->StartPlayable();
  handler->StopPlayable();
  handler->StopPlayable();
  EXPECT_EQ(timeline->speed(), 0.0f);
  EXPECT_TRUE(timeline->isPlaying()) << "frozen in place, still playing";
  handler->ResumePlayable();
  // The one freeze is used up, so this call leaves the speed at 1.
  handler->StopPlayable();
  EXPECT_EQ(timeline->speed(), 1.0f);
  handler->DeactivePlayable();
  EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(CutsceneTest, EnableEventsRunTheirWaitAfterEnabling) {
  int fired = 0;
  GameObject* o = engine->CreateObject("Fader");
  // Inactive before the script is added, so the wait is counted from the SetActive(true) below.
  // The two runs then end at 0.48 s and 0.52 s, on either side of the 0.5 s wait.
  o->SetActive(false);
  auto* script = o->AddComponent<GeneralScript>();
  script->enableEventWait = 0.5f;
  script->enableEvents.AddListener([&fired] { ++fired; });
  o->SetActive(true);
  Seconds(0.48f);
  EXPECT_EQ(fired, 0);
  Seconds(0.04f);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace rk::testing
