// The host loop: how its clock turns seconds into frames, and what ends a run.
#include "app/host_loop.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/app_settings.h"
#include "support/game_harness.h"

namespace rk {
namespace {

// Steps of 0.1 s measured as they pass (like the real clock, but without waiting).
class MeasuredClock final : public FrameClock {
 public:
  double NextStep() override { return 0.1; }
};

// Counts frames drawn; ends the run after `last` of them.
class CountingRenderer final : public FrameRenderer {
 public:
  // Without a limit the renderer never ends the run, so the loop's own count decides.
  explicit CountingRenderer(uint64_t last = std::numeric_limits<uint64_t>::max()) : last_(last) {}
  // Counts the calls, not the frames: with a limit of 3, the first three calls return true and the
  // fourth returns false before a frame is drawn.
  bool BeforeFrame(GameApp&) override { return ++before_ <= last_; }
  bool Draw(GameApp&, double) override {
    ++drawn;
    return true;
  }
  uint64_t drawn = 0;

 private:
  uint64_t last_;
  uint64_t before_ = 0;
};

class HostLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.started()); }
  support::GameHarness game{support::HeadlessOptions("")};
};

TEST_F(HostLoopTest, SecondsBecomeFramesByTheClock) {
  struct Case {
    const char* name;
    bool fixed;
    double seconds;
    uint64_t frames;
  };
  // The fixed clock steps 0.25 s and rounds: 0.375 s is 1.5 steps and gives 2 frames, 0.1 s is 0.4
  // and gives none. The measured clock runs until the time is reached: after 3 steps 0.3 s have
  // passed, short of 0.35, so a fourth follows.
  const Case cases[] = {
      {"fixed: to the nearest frame", true, 0.375, 2},
      {"fixed: below half a frame", true, 0.1, 0},
      {"fixed: whole frames", true, 0.75, 3},
      {"measured: until the time has passed", false, 0.35, 4},
      {"measured: within a microsecond", false, 0.3, 3},
      {"measured: nothing", false, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedClock fixed(0.25);
    MeasuredClock measured;
    CountingRenderer renderer;
    // The two clocks are different classes, so one is cast to the base to give the choice a common
    // type.
    HostLoop loop(game.app(), c.fixed ? static_cast<FrameClock&>(fixed) : measured, renderer);
    EXPECT_TRUE(loop.RunSeconds(c.seconds));
    EXPECT_EQ(loop.frames(), c.frames);
    EXPECT_EQ(renderer.drawn, c.frames);
  }
  // One second in steps of 1e-300 s would take 1e300 frames, far more than a 64-bit count holds.
  // The loop refuses it, and an endless time too, before running a frame.
  FixedClock tiny(1e-300);
  NoWindow none;
  HostLoop loop(game.app(), tiny, none);
  EXPECT_FALSE(loop.RunSeconds(1.0)) << "more frames than a run counts";
  EXPECT_FALSE(loop.RunSeconds(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(loop.frames(), 0u);
}

TEST_F(HostLoopTest, TheRendererOrAQuitEndsTheRun) {
  FixedClock clock(0.1);
  CountingRenderer closes_after_three(3);
  HostLoop loop(game.app(), clock, closes_after_three);
  // The time never runs out, so only the renderer can end this run.
  loop.RunUntil(std::numeric_limits<double>::infinity());
  EXPECT_EQ(loop.frames(), 3u);
  EXPECT_TRUE(loop.ended());
  // An ended loop stays ended: asking for one more frame is refused.
  EXPECT_FALSE(loop.Frame());

  CountingRenderer open;
  HostLoop quitting(game.app(), clock, open);
  quitting.RunFrames(2);
  Application::Quit();
  quitting.RunFrames(5);
  EXPECT_EQ(quitting.frames(), 2u);
  // The flag is shared by the whole program; left set, it would end the loops of later tests at
  // once.
  Application::quitRequested = false;
}

TEST_F(HostLoopTest, RunUntilCountsFromTheLoopsStart) {
  FixedClock clock(0.1);
  NoWindow none;
  HostLoop loop(game.app(), clock, none);
  loop.RunFrames(2);
  // The 0.2 s already run count towards the 0.5, so three more frames follow, not five.
  loop.RunUntil(0.5);
  EXPECT_EQ(loop.frames(), 5u);
  loop.RunUntil(0.2);
  EXPECT_EQ(loop.frames(), 5u) << "a time already passed runs nothing";
  // Compared with a tolerance because 0.1 has no exact binary form and the sum of steps may be
  // slightly off.
  EXPECT_NEAR(loop.seconds(), 0.5, 1e-12);
}

}  // namespace
}  // namespace rk
