// The frame-rate governor's decisions on made-up frame times (no clock). A small machine model gives each
// frame's busy time from the picture the governor chose; frames are paced to 60 fps, or to the cap, and
// the run's seconds are the sum of the intervals. The governor cuts the scale as far as the overrun asks,
// drops anti-aliasing, caps at 30 and goes below the floor in that order, steps back once frames are fast
// again, ignores a few slow frames, and does not see-saw on a machine at the edge.
#include "platform/render/frame_rate_governor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace rk {
namespace {

constexpr double kMs = 0.001;

// A frame's busy time in seconds for the picture the governor chose now.
using Machine = std::function<double(const FrameRateGovernor&, int frame)>;

// Work that does not depend on the picture plus work that follows the pixels drawn (the square of the
// scale) and doubles with anti-aliasing, in milliseconds at a scale of 1 with anti-aliasing on.
Machine Pixels(double fixed_ms, double pixel_ms, float base) {
  return [=](const FrameRateGovernor& g, int) {
    const double s = g.RenderScale(base);
    const double aa = g.antialiasingOff() ? 0.5 : 1.0;
    return (fixed_ms + pixel_ms * s * s * aa) * kMs;
  };
}

struct SimRun {
  double seconds = 0.0;
  double lastChange = 0.0;  // when the picture last changed
  int changes = 0, raises = 0;
};

struct Picture {
  int steps, deep, cap;
  bool aaOff;
  bool operator==(const Picture&) const = default;
};
Picture PictureOf(const FrameRateGovernor& g) {
  return {g.stepsDown(), g.deepSteps(), g.frameCap(), g.antialiasingOff()};
}
int Rank(const Picture& p) { return p.steps + p.deep + (p.cap > 0) + p.aaOff; }

// Runs `seconds` of frames paced to 60 fps or the cap.
SimRun Simulate(FrameRateGovernor& g, const Machine& machine, double seconds, SimRun run = {}) {
  const double end = run.seconds + seconds;
  int frame = 0;
  while (run.seconds < end) {
    const double busy = machine(g, frame++);
    const int fps = g.frameCap() > 0 ? g.frameCap() : 60;
    const double interval = std::max(busy, 1.0 / fps);
    const Picture before = PictureOf(g);
    g.AddFrame(busy, interval);
    run.seconds += interval;
    const Picture after = PictureOf(g);
    if (!(after == before)) {
      ++run.changes;
      if (Rank(after) < Rank(before)) ++run.raises;
      run.lastChange = run.seconds;
    }
  }
  return run;
}

TEST(FrameRateGovernorTest, HowFarOverBudgetDecidesHowFarOneDecisionGoes) {
  struct Case {
    double ms;  // every frame of the first window
    int steps;  // from a scale of 1 with anti-aliasing
    bool aaOff;
  };
  const Case cases[] = {
      {15.0, 0, false},  // within budget
      {18.0, 1, false},  // just over: one step
      {25.0, 3, false},  // half again over: 0.7
      {40.0, 4, false},  // 0.6 is predicted to fit
      {64.0, 5, false},  // the floor, predicted just to fit
      {100.0, 5, true},  // even the floor will not do: anti-aliasing goes in the same decision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    FrameRateGovernor g;
    g.SetQuality(1.0f, true);
    for (int i = 0; i < 60 && g.stepsDown() == 0; ++i) g.AddFrame(c.ms * kMs, c.ms * kMs);
    EXPECT_EQ(g.stepsDown(), c.steps);
    EXPECT_EQ(g.antialiasingOff(), c.aaOff);
    EXPECT_EQ(g.frameCap(), 0);
  }
}

TEST(FrameRateGovernorTest, MachinesSettleOnTheFirstPictureThatHoldsTheirRate) {
  struct Case {
    const char* what;
    double fixed_ms, pixel_ms;
    float base;
    bool antialiased;
    Picture settled;
  };
  const Case cases[] = {
      {"fast machine: nothing lowered", 3.0, 8.0, 1.0f, true, {0, 0, 0, false}},
      {"the scale is enough", 4.0, 24.0, 1.0f, true, {3, 0, 0, false}},
      {"anti-aliasing off at the floor", 12.0, 30.0, 1.0f, true, {5, 0, 0, true}},
      {"no anti-aliasing to drop: the cap", 12.0, 30.0, 0.6f, false, {1, 0, 30, false}},
      {"software GL at Very High: the cap holds", 14.0, 72.0, 1.0f, true, {5, 0, 30, true}},
      {"below the floor as a last resort", 26.0, 100.0, 1.0f, true, {5, 1, 30, true}},
      {"nothing holds: everything lowered", 60.0, 100.0, 0.8f, true, {3, 2, 30, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRateGovernor g;
    g.SetQuality(c.base, c.antialiased);
    const SimRun run = Simulate(g, Pixels(c.fixed_ms, c.pixel_ms, c.base), 30.0);
    EXPECT_EQ(PictureOf(g), c.settled);
    // Half-second windows and cuts as deep as the overrun: settled within a few seconds of frames.
    EXPECT_LT(run.lastChange, 4.0);
    EXPECT_EQ(run.raises, 0);
  }
  EXPECT_NEAR(GovernedScale(0.8f, 3, 2, FrameRateGovernorSettings{}), 0.35f, 1e-5);
}

TEST(FrameRateGovernorTest, AFewSlowFramesChangeNothing) {
  struct Case {
    const char* what;
    std::function<double(int)> ms;
  };
  const Case cases[] = {
      {"steady 15 ms", [](int) { return 15.0; }},
      {"just under the step-down line", [](int) { return 17.4; }},
      {"a sixth of the frames at 80 ms", [](int i) { return i % 6 == 0 ? 80.0 : 10.0; }},
      {"a 400 ms scene load now and then", [](int i) { return i % 200 == 0 ? 400.0 : 8.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRateGovernor g;
    g.SetQuality(1.0f, true);
    Simulate(
        g, [&](const FrameRateGovernor&, int i) { return c.ms(i) * kMs; }, 30.0);
    EXPECT_FALSE(g.active());
    EXPECT_FLOAT_EQ(g.RenderScale(1.0f), 1.0f);
  }
}

TEST(FrameRateGovernorTest, OnceTheLoadIsGoneItStepsBackInReverseOrder) {
  FrameRateGovernor g;
  g.SetQuality(0.8f, true);
  bool loaded = true;
  const Machine heavy = Pixels(60.0, 100.0, 0.8f);
  SimRun run = Simulate(
      g, [&](const FrameRateGovernor& gov, int i) { return loaded ? heavy(gov, i) : 0.006; }, 10.0);
  ASSERT_EQ(PictureOf(g), (Picture{3, 2, 30, true}));
  loaded = false;
  std::vector<Picture> seen;
  Machine light = [&](const FrameRateGovernor& gov, int) {
    if (seen.empty() || !(seen.back() == PictureOf(gov))) seen.push_back(PictureOf(gov));
    return 0.006;
  };
  run = Simulate(g, light, 30.0, run);
  EXPECT_FALSE(g.active());
  const std::vector<Picture> expected = {
      {3, 2, 30, true}, {3, 1, 30, true}, {3, 0, 30, true}, {3, 0, 0, true},
      {3, 0, 0, false}, {2, 0, 0, false}, {1, 0, 0, false}, {0, 0, 0, false},
  };
  EXPECT_EQ(seen, expected);
}

TEST(FrameRateGovernorTest, AMachineAtTheEdgeDoesNotSeeSaw) {
  // The full picture is over budget, one step down is comfortably fast: every step back up is taken
  // down again at once, so each try waits twice as long as the last (up to 16 windows).
  FrameRateGovernor g;
  g.SetQuality(1.0f, false);
  const Machine edge = [](const FrameRateGovernor& gov, int) { return gov.stepsDown() > 0 ? 0.010 : 0.018; };
  const SimRun run = Simulate(g, edge, 60.0);
  EXPECT_EQ(g.stepsDown(), 1);
  // 60 s are 120 windows: without the back-off a try every 5 windows would be 24 tries.
  EXPECT_GE(run.raises, 3);
  EXPECT_LE(run.raises, 10);
}

TEST(FrameRateGovernorTest, TheKnobsAreTurnedOnChangesOnlyAndSwitchedOffNothingIsLowered) {
  FrameRateGovernor g;
  std::vector<std::string> calls;
  FrameRateKnobs knobs;
  knobs.renderScale = [&](int steps, int deep) {
    calls.push_back("scale " + std::to_string(steps) + "/" + std::to_string(deep));
  };
  knobs.antialiasing = [&](bool off) { calls.push_back(off ? "aa off" : "aa on"); };
  knobs.frameCap = [&](int fps) { calls.push_back("cap " + std::to_string(fps)); };
  g.SetKnobs(knobs);
  EXPECT_EQ(calls, (std::vector<std::string>{"scale 0/0", "aa on", "cap 0"}));
  calls.clear();
  g.SetQuality(1.0f, true);
  Simulate(g, Pixels(3.0, 8.0, 1.0f), 5.0);
  EXPECT_TRUE(calls.empty());
  Simulate(g, Pixels(14.0, 72.0, 1.0f), 10.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"scale 5/0", "aa off", "cap 30"}));
  calls.clear();
  g.SetEnabled(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"scale 0/0", "aa on", "cap 0"}));
  EXPECT_FALSE(g.active());
  EXPECT_FLOAT_EQ(g.RenderScale(1.0f), 1.0f);
  Simulate(g, Pixels(14.0, 72.0, 1.0f), 10.0);
  EXPECT_FALSE(g.active());
}

TEST(FrameRateGovernorTest, AQualityChangeDropsTheRungsThatNoLongerApply) {
  FrameRateGovernor g;
  g.SetQuality(1.0f, true);
  Simulate(g, Pixels(26.0, 100.0, 1.0f), 10.0);
  ASSERT_EQ(PictureOf(g), (Picture{5, 1, 30, true}));
  g.SetQuality(0.6f, false);  // one step to the floor, nothing to anti-alias
  EXPECT_EQ(PictureOf(g), (Picture{1, 1, 30, false}));
  EXPECT_NEAR(g.RenderScale(0.6f), 0.4f, 1e-5);
  // A scale already at the floor goes straight to the cap, and never above itself.
  FrameRateGovernor h;
  h.SetQuality(0.5f, false);
  Simulate(
      h, [](const FrameRateGovernor&, int) { return 0.025; }, 2.0);
  EXPECT_EQ(h.stepsDown(), 0);
  EXPECT_EQ(h.frameCap(), 30);
  EXPECT_FLOAT_EQ(h.RenderScale(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(GovernedScale(0.3f, 2, 1, FrameRateGovernorSettings{}), 0.3f);
}

TEST(FrameRateGovernorTest, WhatIsPublishedLowersTheRenderersPictureAndNoMore) {
  AdaptiveFrameRate::Reset();
  FrameRateGovernor g;
  g.SetKnobs(AdaptiveFrameRate::Knobs(g.settings()));
  g.SetQuality(0.9f, true);
  Simulate(g, Pixels(12.0, 30.0, 0.9f), 10.0);
  ASSERT_TRUE(g.antialiasingOff());
  EXPECT_TRUE(AdaptiveFrameRate::antialiasOff);
  EXPECT_TRUE(AdaptiveFrameRate::active());
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.9f), 0.5f, 1e-5);
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.3f), 0.3f, 1e-5);  // never below a scale already under the floor
  AdaptiveFrameRate::enabled = false;
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.9f), 0.9f, 1e-5);
  AdaptiveFrameRate::Reset();
  EXPECT_FALSE(AdaptiveFrameRate::active());
}

}  // namespace
}  // namespace rk
