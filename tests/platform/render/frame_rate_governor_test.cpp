// The frame-rate governor's decisions on made-up frame times (no clock): it steps the render scale down
// while frames are over budget, caps the rate at the floor, steps back once frames are fast again, and
// does not see-saw on a machine at the edge.
#include "platform/render/frame_rate_governor.h"

#include <gtest/gtest.h>

#include <vector>

namespace rk {
namespace {

constexpr double kMs = 0.001;

// Feeds `windows` whole decision windows of frames all taking `ms`.
void Feed(FrameRateGovernor& g, double ms, int windows) {
  for (int i = 0; i < windows * g.settings().windowFrames; ++i) g.AddFrame(ms * kMs);
}

TEST(FrameRateGovernorTest, SlowFramesStepTheScaleDownToTheFloorThenCapAt30) {
  FrameRateGovernor g;
  g.SetBaseScale(0.8f);
  EXPECT_FLOAT_EQ(g.RenderScale(0.8f), 0.8f);
  // Each step is followed by a window that is not judged: two windows per step.
  const std::vector<float> scales = {0.7f, 0.6f, 0.5f};
  for (float s : scales) {
    Feed(g, 25.0, 2);
    EXPECT_NEAR(g.RenderScale(0.8f), s, 1e-5);
    EXPECT_EQ(g.frameCap(), 0);
  }
  Feed(g, 25.0, 2);
  EXPECT_NEAR(g.RenderScale(0.8f), 0.5f, 1e-5);
  EXPECT_EQ(g.frameCap(), 30);
  EXPECT_TRUE(g.active());
  Feed(g, 25.0, 10);  // nothing lower to go to
  EXPECT_EQ(g.stepsDown(), 3);
  EXPECT_EQ(g.frameCap(), 30);
}

TEST(FrameRateGovernorTest, FramesWithinBudgetOrAFewSlowOnesChangeNothing) {
  struct Case {
    const char* what;
    std::vector<double> window_ms;  // one window, repeated
  };
  std::vector<double> spikes(30, 10.0);
  for (int i = 0; i < 5; ++i) spikes[static_cast<size_t>(i * 6)] = 80.0;  // a sixth of the frames very slow
  const Case cases[] = {
      {"steady 15 ms", std::vector<double>(30, 15.0)},
      {"just under the step-down line", std::vector<double>(30, 17.4)},
      {"occasional 80 ms frames", spikes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRateGovernor g;
    g.SetBaseScale(1.0f);
    for (int w = 0; w < 20; ++w)
      for (double ms : c.window_ms) g.AddFrame(ms * kMs);
    EXPECT_FALSE(g.active());
    EXPECT_FLOAT_EQ(g.RenderScale(1.0f), 1.0f);
  }
}

TEST(FrameRateGovernorTest, FastFramesLiftTheCapFirstThenTheScaleOneStepAtATime) {
  FrameRateGovernor g;
  g.SetBaseScale(0.6f);
  Feed(g, 30.0, 6);  // 0.5, then capped
  ASSERT_EQ(g.stepsDown(), 1);
  ASSERT_EQ(g.frameCap(), 30);
  Feed(g, 8.0, 3);  // not yet calm long enough
  EXPECT_EQ(g.frameCap(), 30);
  Feed(g, 8.0, 1);
  EXPECT_EQ(g.frameCap(), 0);
  EXPECT_EQ(g.stepsDown(), 1);
  Feed(g, 8.0, 5);  // the window after a change, then four calm ones
  EXPECT_EQ(g.stepsDown(), 0);
  EXPECT_FALSE(g.active());
}

TEST(FrameRateGovernorTest, AStepUpTakenBackAtOnceDoublesTheCalmNeededNextTime) {
  FrameRateGovernor g;
  g.SetBaseScale(1.0f);
  Feed(g, 20.0, 1);
  ASSERT_EQ(g.stepsDown(), 1);
  Feed(g, 8.0, 5);  // settle, four calm windows: back up
  ASSERT_EQ(g.stepsDown(), 0);
  Feed(g, 20.0, 2);  // settle, then slow at once: down again
  ASSERT_EQ(g.stepsDown(), 1);
  Feed(g, 8.0, 5);  // four calm windows no longer suffice
  EXPECT_EQ(g.stepsDown(), 1);
  Feed(g, 8.0, 4);
  EXPECT_EQ(g.stepsDown(), 0);
}

TEST(FrameRateGovernorTest, SwitchedOffItDrawsTheQualitysScaleAndForgetsItsSteps) {
  FrameRateGovernor g;
  g.SetBaseScale(1.0f);
  Feed(g, 40.0, 12);
  ASSERT_TRUE(g.active());
  g.SetEnabled(false);
  EXPECT_FALSE(g.active());
  EXPECT_FLOAT_EQ(g.RenderScale(1.0f), 1.0f);
  Feed(g, 40.0, 12);
  EXPECT_FALSE(g.active());
  AdaptiveFrameRate::Publish(g);
  EXPECT_EQ(AdaptiveFrameRate::frameCap, 0);
  EXPECT_FALSE(AdaptiveFrameRate::active());
}

TEST(FrameRateGovernorTest, AQualityAtOrBelowTheFloorGoesStraightToTheCap) {
  FrameRateGovernor g;
  g.SetBaseScale(0.5f);
  Feed(g, 25.0, 1);
  EXPECT_EQ(g.stepsDown(), 0);
  EXPECT_EQ(g.frameCap(), 30);
  EXPECT_FLOAT_EQ(g.RenderScale(0.5f), 0.5f);
  // A quality switched to a lower scale drops the steps that no longer fit above the floor.
  FrameRateGovernor h;
  h.SetBaseScale(1.0f);
  Feed(h, 25.0, 8);
  ASSERT_EQ(h.stepsDown(), 4);
  h.SetBaseScale(0.6f);
  EXPECT_EQ(h.stepsDown(), 1);
  EXPECT_NEAR(h.RenderScale(0.6f), 0.5f, 1e-5);
}

TEST(FrameRateGovernorTest, WhatIsPublishedLowersTheRenderersScaleAndNoMore) {
  FrameRateGovernor g;
  g.SetBaseScale(0.9f);
  Feed(g, 25.0, 3);  // two steps
  AdaptiveFrameRate::enabled = true;
  AdaptiveFrameRate::Publish(g);
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.9f), 0.7f, 1e-5);
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.3f), 0.3f, 1e-5);  // never below a scale already under the floor
  AdaptiveFrameRate::enabled = false;
  EXPECT_NEAR(AdaptiveFrameRate::ScaleFor(0.9f), 0.9f, 1e-5);
  AdaptiveFrameRate::enabled = true;
  AdaptiveFrameRate::Reset();
}

}  // namespace
}  // namespace rk
