/*
 * Checks the table that turns a quality level into rendering costs, and the functions that name
 * antialiasing modes, count their samples and fit the render scale to a requested resolution. Most
 * table checks compare neighbouring levels instead of fixed values, so rows can be tuned as long
 * as their order holds. Each test fetches its own rows and shares no state with the others.
 */
#include "platform/render/render_quality.h"

#include <gtest/gtest.h>

namespace rk {
namespace {

TEST(RenderQualityTest, HigherLevelsNeverCostLessAndPastTheTableUseTheLastRow) {
  for (int level = 1; level < 6; ++level) {
    EXPECT_GE(RenderQualityForLevel(level).renderScale, RenderQualityForLevel(level - 1).renderScale);
    EXPECT_GE(RenderQualityForLevel(level).drawDistance, RenderQualityForLevel(level - 1).drawDistance);
    EXPECT_GE(RenderQualityForLevel(level).blurSamples, RenderQualityForLevel(level - 1).blurSamples);
  }
  // Levels outside 0 to 5 are clamped to the nearest row: 99 reads row 5 and -3 reads row 0.
  EXPECT_EQ(RenderQualityForLevel(99).drawDistance, RenderQualityForLevel(5).drawDistance);
  EXPECT_EQ(RenderQualityForLevel(-3).renderScale, RenderQualityForLevel(0).renderScale);
}

TEST(RenderQualityTest, EdgesAreSmoothedFromMediumUpWithMoreSamplesHigher) {
  for (int level = 0; level < 6; ++level) {
    EXPECT_EQ(RenderQualityForLevel(level).antialias != AntialiasMode::None, level >= 2) << level;
    // Equal counts are allowed, since a mode can smooth edges and still take one sample per pixel,
    // as Fxaa does.
    if (level > 0)
      EXPECT_GE(AntialiasSamples(RenderQualityForLevel(level).antialias),
                AntialiasSamples(RenderQualityForLevel(level - 1).antialias))
          << level;
  }
}

TEST(RenderQualityTest, AntialiasingModesGoByTheirNames) {
  struct Case {
    AntialiasMode mode;
    const char* name;
    int samples;
  };
  const Case cases[] = {{AntialiasMode::None, "None", 1},
                        {AntialiasMode::Fxaa, "Fxaa", 1},
                        {AntialiasMode::Msaa2, "Msaa2", 2},
                        {AntialiasMode::Msaa4, "Msaa4", 4},
                        {AntialiasMode::Edges, "Edges", 1}};
  for (const Case& c : cases) {
    EXPECT_STREQ(AntialiasModeName(c.mode), c.name);
    EXPECT_EQ(AntialiasModeFromName(c.name), c.mode) << c.name;
    EXPECT_EQ(AntialiasSamples(c.mode), c.samples) << c.name;
  }
  // Names must match exactly: case counts, blanks are not trimmed, and an unknown name gives an
  // empty result instead of a default.
  for (const char* bad : {"", "fxaa", "Msaa8", "None "})
    EXPECT_FALSE(AntialiasModeFromName(bad).has_value()) << '"' << bad << '"';
}

TEST(RenderQualityTest, AReducedScreenResolutionLowersTheScaleButNeverBelowTheFloor) {
  const RenderQuality full = RenderQualityForLevel(5);
  struct Case {
    int window, requested;
    float scale;
  };
  // The scale is requested over window width, held between 0.25 and 1: 960 / 1280 is 0.75, while
  // 10 / 1280 is about 0.008 and is raised to 0.25.
  const Case cases[] = {
      {1280, 1280, 1.0f},  // as asked
      {1280, 960, 0.75f},  // the start-up resolution scaler's 0.75
      {1280, 1920, 1.0f},  // more than the window: no supersampling
      {1280, 0, 1.0f},     // nothing asked
      {1280, 10, 0.25f},   // absurdly small: the floor
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(EffectiveRenderScale(full, c.window, c.requested), c.scale) << c.requested;
  // The requested 0.75 is not multiplied onto the level's own scale, so the picture is not reduced
  // twice.
  EXPECT_FLOAT_EQ(EffectiveRenderScale(RenderQualityForLevel(0), 1280, 960),
                  RenderQualityForLevel(0).renderScale);
}

}  // namespace
}  // namespace rk
