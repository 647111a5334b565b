/*
 * Three separate groups check scene switching, seeded random numbers and a wall clock that can be
 * pinned. The scene tests register builder callbacks that each create one marker object, request a
 * load, and run frames to see when the active index and the objects change. Random and WallClock
 * are used through static calls without an engine, so their seed and pinned time outlast the test
 * that sets them.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"

namespace rk::testing {
namespace {

class SceneTest : public CoreTest {
 protected:
  // The base call comes first because the load needs the engine, and both scenes are registered
  // before scene 0 is built. Each test thus starts in scene 0 with "boot-thing" present.
  void SetUp() override {
    CoreTest::SetUp();
    SceneManager::Register(0, "Boot", [](Engine& e) { e.CreateObject("boot-thing"); });
    SceneManager::Register(1, "MainMenuScene", [](Engine& e) { e.CreateObject("menu-thing"); });
    engine->LoadSceneNow(0);
  }
};

TEST_F(SceneTest, SingleLoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  GameObject* keeper = engine->CreateObject("SoundManager");
  engine->CreateObject("child", &keeper->transform());
  engine->DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, so it can be tested after the load, when a raw
  // pointer would dangle.
  Ref<GameObject> boot(engine->Find("boot-thing"));
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  EXPECT_TRUE(boot);
  engine->Frame(0.01);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenuScene");
  EXPECT_FALSE(boot);
  EXPECT_NE(engine->Find("SoundManager"), nullptr);
  EXPECT_NE(engine->Find("child"), nullptr) << "children travel with their persistent root";
  EXPECT_NE(engine->Find("menu-thing"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadCompletesOneFrameLater) {
  SceneManager::LoadSceneAsync("MainMenuScene");
  engine->Frame(0.01);
  // A plain LoadScene would already have switched after this one frame.
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  engine->Frame(0.01);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  SceneManager::LoadScene(7);
  // The frame gives a wrongly accepted request the chance to take effect before the index is
  // checked.
  engine->Frame(0.01);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  EXPECT_TRUE(log::contains("no scene 7"));
}

TEST(RandomTest, RangesAndSeeding) {
  Random::Seed(42);
  std::vector<int> first;
  bool saw_lo = false, saw_hi_minus_one = false;
  for (int i = 0; i < 2000; ++i) {
    // For ints the upper bound is excluded, so 0 to 5 gives 0 ... 4; the float form below may
    // return its upper bound.
    const int n = Random::Range(0, 5);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 5);
    saw_lo |= n == 0;
    saw_hi_minus_one |= n == 4;
    const float f = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(saw_lo && saw_hi_minus_one);
  // An empty int range gives back its lower bound.
  EXPECT_EQ(Random::Range(3, 3), 3);
  Random::Seed(7);
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(7);
  for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);
}

TEST(WallClockTest, PinParseAndAdvance) {
  auto t = WallClock::ParseIso("2026-12-22T10:00:00Z");
  ASSERT_TRUE(t);
  WallClock::Pin(*t);
  EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "2026-12-22T10:00:00Z");
  WallClock::Advance(std::chrono::hours(26));
  // 10:00 plus 26 hours is 12:00 on the next day. The text matches to the second because a pinned
  // clock moves only when advanced.
  EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "2026-12-23T12:00:00Z");
  EXPECT_FALSE(WallClock::ParseIso("yesterday"));
  EXPECT_FALSE(WallClock::ParseIso("2026-13-01T00:00:00"));
  // Without this, later tests in the same process would still read the pinned time.
  WallClock::Unpin();
}

}  // namespace
}  // namespace rk::testing
