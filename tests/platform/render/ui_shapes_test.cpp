/*
 * Checks the geometry worked out for UI images: the shape picked from a sprite's name, the fan of
 * points for a radial fill and the clipped rectangle for a linear one. Radial fills are judged by
 * their area and their bounds, not by single points, so the tests do not depend on where a fan
 * places its corners.
 */
#include "platform/render/ui_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk {
namespace {

TEST(SpriteShapeTest, NamesPickTheirProceduralShape) {
  struct Case {
    const char* name;
    SpriteShape shape;
  };
  // Names with extra parts, such as Star3 or coin_icon, still find their shape, and an empty name
  // gives the plain rectangle.
  const Case cases[] = {
      {"", SpriteShape::Rect},
      {"UISprite", SpriteShape::Rect},
      {"rounded", SpriteShape::RoundedRect},
      {"ButtonBG", SpriteShape::RoundedRect},
      {"circle", SpriteShape::Circle},
      {"Knob", SpriteShape::Circle},
      {"coin_icon", SpriteShape::Coin},
      {"Star3", SpriteShape::Star},
      {"arrow_left", SpriteShape::ArrowLeft},
      {"BackButton", SpriteShape::ArrowLeft},
      {"arrow_right", SpriteShape::ArrowRight},
      {"Next", SpriteShape::ArrowRight},
  };
  for (const Case& c : cases) EXPECT_EQ(SpriteShapeFor(c.name), c.shape) << c.name;
}

// The fan's area by the shoelace formula over its outline.
float FanArea(const FillFan& f) {
  float a = 0.0f;
  // Adds up the triangles (0, i, i + 1). Absolute values make the winding irrelevant, and fewer
  // than three points give 0.
  for (int i = 1; i + 1 < f.count; ++i) {
    const glm::vec2 p = f.points[static_cast<size_t>(i)] - f.points[0];
    const glm::vec2 q = f.points[static_cast<size_t>(i + 1)] - f.points[0];
    a += 0.5f * std::abs(p.x * q.y - p.y * q.x);
  }
  return a;
}

TEST(RadialFillTest, TheFilledAreaFollowsTheAmountForEveryMethod) {
  const glm::vec2 lo{0, 0}, hi{100, 60};
  for (auto method :
       {Image::FillMethod::Radial360, Image::FillMethod::Radial180, Image::FillMethod::Radial90}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool cw : {true, false}) {
        // Filled completely, every method and origin must cover the whole 100 by 60 rectangle,
        // 6000, within one percent.
        EXPECT_NEAR(FanArea(RadialFill(lo, hi, method, origin, cw, 1.0f, false)), 6000.0f, 60.0f);
        EXPECT_EQ(RadialFill(lo, hi, method, origin, cw, 0.0f, false).count, 0);
        const FillFan part = RadialFill(lo, hi, method, origin, cw, 0.4f, false);
        for (const glm::vec2& p : part.span()) {
          EXPECT_GE(p.x, -1e-3f);
          EXPECT_LE(p.x, 100.001f);
          EXPECT_GE(p.y, -1e-3f);
          EXPECT_LE(p.y, 60.001f);
        }
      }
    }
  }
  // A quarter of a full turn from the bottom, clockwise on screen, covers a quarter of a square.
  EXPECT_NEAR(FanArea(RadialFill({0, 0}, {100, 100}, Image::FillMethod::Radial360, 0, true, 0.25f, false)),
              2500.0f, 30.0f);
  // With the last argument true the fill is round: radius 50 gives pi times 2500, and the
  // tolerance leaves room for straight edges.
  EXPECT_NEAR(FanArea(RadialFill({0, 0}, {100, 100}, Image::FillMethod::Radial360, 0, true, 1.0f, true)),
              3.14159f * 2500.0f, 60.0f);
}

TEST(LinearFillTest, HorizontalAndVerticalFillsClipFromTheirOrigin) {
  glm::vec2 a, b;
  LinearFillRect({0, 0}, {200, 50}, Image::FillMethod::Horizontal, 0, 0.25f, &a, &b);
  EXPECT_EQ(a, glm::vec2(0, 0));
  EXPECT_EQ(b, glm::vec2(50, 50));
  // Origin 1 fills from the right: a quarter of 200 is 50, so the rectangle starts at x = 150.
  LinearFillRect({0, 0}, {200, 50}, Image::FillMethod::Horizontal, 1, 0.25f, &a, &b);
  EXPECT_EQ(a, glm::vec2(150, 0));
  LinearFillRect({0, 0}, {200, 100}, Image::FillMethod::Vertical, 0, 0.5f, &a, &b);  // from the bottom
  // Y grows downwards, so the lower half runs from 50 to 100.
  EXPECT_EQ(a, glm::vec2(0, 50));
  EXPECT_EQ(b, glm::vec2(200, 100));
  LinearFillRect({0, 0}, {200, 100}, Image::FillMethod::Vertical, 0, NAN, &a, &b);
  // NaN counts as an amount of 0: the top edge comes down to the bottom one.
  EXPECT_EQ(a.y, 100.0f);
}

}  // namespace
}  // namespace rk
