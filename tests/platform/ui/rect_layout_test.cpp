/*
 * Checks how anchors, pivot, offsets, size and scale turn into rectangles, first in canvas units
 * and then in screen pixels. Canvas rectangles are given by their bottom-left corner with y up.
 * The layout tables list expected corners for a child of a known parent, and further tests cover
 * nested scale and objects without a RectTransform. The screen test resizes the static Screen and
 * expects the same objects to follow, and the last test goes through the registry by field name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/registry.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class RectLayoutTest : public UiTest {};

// `min` is the bottom-left corner, not the centre that MakeElement takes. The tolerance absorbs
// float rounding.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

struct LayoutCase {
  const char* name;
  std::function<void(RectTransform&)> set;
  glm::vec2 min, size;  // expected canvas rect inside a parent at (100, 50) of 400 x 200
};

TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizeGiveTheRect) {
  const std::vector<LayoutCase> cases = {
      {"centred point anchor",
       [](RectTransform& t) {
         // The parent's centre is (300, 150). Half of 40 x 20 is taken off for the centred pivot,
         // which gives (280, 140).
         t.SetFixed({0.5f, 0.5f}, {0, 0}, {40, 20});
       },
       {280, 140},
       {40, 20}},
      {"bottom-left anchor, moved",
       [](RectTransform& t) {
         // The parent's corner (100, 50) plus (30, 10) puts the pivot at (130, 60). The pivot is
         // the centre, so the corner is (110, 50).
         t.SetFixed({0, 0}, {30, 10}, {40, 20});
       },
       {110, 50},
       {40, 20}},
      {"top-right anchor, pivot at the top-right corner",
       [](RectTransform& t) {
         // The rect's own top-right corner is now what gets placed: (500, 250) plus (-10, -5) is
         // (490, 245), and taking off the full size gives (450, 225).
         t.pivot = {1, 1};
         t.SetFixed({1, 1}, {-10, -5}, {40, 20});
       },
       {450, 225},
       {40, 20}},
      {"stretch with margins", [](RectTransform& t) { t.SetStretch(10, 20, 30, 40); }, {110, 70}, {360, 140}},
      {"stretch with margins, pivot at a corner",
       [](RectTransform& t) {
         // The margins are left, bottom, right, top: the width is 400 - 10 - 30 = 360 and the
         // height 200 - 20 - 40 = 140. The result equals the case above, so the pivot must not
         // shift a stretched rect.
         t.pivot = {0, 1};
         t.SetStretch(10, 20, 30, 40);
       },
       {110, 70},
       {360, 140}},
      {"horizontal stretch, fixed height",
       [](RectTransform& t) {
         t.anchorMin = {0, 0.5f};
         t.anchorMax = {1, 0.5f};
         // The size is added to the span of the anchors. Across, that is 400 - 20 = 380. Upwards
         // the anchors meet, so the height is just 30, centred on y = 150.
         t.sizeDelta = {-20, 30};
       },
       {110, 135},
       {380, 30}},
      {"scaled about its pivot",
       [](RectTransform& t) {
         t.SetFixed({0.5f, 0.5f}, {0, 0}, {40, 20});
         // The pivot stays at (300, 150) while the size becomes 80 x 10, so the corner moves to
         // (260, 145).
         t.transform().setLocalScale({2, 0.5f, 1});
       },
       {260, 145},
       {80, 10}},
      {"transform position adds to the anchored position",
       [](RectTransform& t) {
         t.SetFixed({0.5f, 0.5f}, {5, 0}, {40, 20});
         // The two offsets add up to (15, 20), which puts the centre at (315, 170) and the corner
         // at (295, 160).
         t.transform().setLocalPosition({10, 20, 0});
       },
       {295, 160},
       {40, 20}},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* parent = MakeElement("Parent", canvas, {300, 150}, {400, 200});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* child = engine->CreateObject("Child", &parent->transform());
    auto* t = child->AddComponent<RectTransform>();
    c.set(*t);
    ExpectRect(t->CanvasRect(), c.min, c.size);
    engine->DestroyImmediate(child);
  }
}

TEST_F(RectLayoutTest, ParentScaleScalesChildrenAboutTheParentPivot) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* parent = MakeElement("Parent", canvas, {640, 360}, {200, 100});
  // Doubling about the centre (640, 360) turns 200 x 100 into 400 x 200, with its corner at (440,
  // 260). The child is centred on that corner and doubles as well, to 40 x 20.
  parent->transform().setLocalScale({2, 2, 1});
  GameObject* child = MakeElement("Child", parent, {0, 0}, {20, 10});  // centred on the parent's bottom-left
  ExpectRect(LayoutRect(*parent), {440, 260}, {400, 200});
  ExpectRect(LayoutRect(*child), {420, 250}, {40, 20});
  // With scale 0 the child collapses onto the parent's pivot. The result must be an empty rect
  // there, not an invalid number.
  parent->transform().setLocalScale({0, 0, 1});
  ExpectRect(LayoutRect(*child), {640, 360}, {0, 0});
}

TEST_F(RectLayoutTest, ObjectsWithoutRectTransformTakeTheParentRect) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* parent = MakeElement("Parent", canvas, {300, 150}, {400, 200});
  // A grouping object with no RectTransform passes its parent's rect on unchanged, so the child
  // below is centred on (100, 50) as if it hung directly under Parent.
  GameObject* plain = engine->CreateObject("Group", &parent->transform());
  GameObject* child = MakeElement("Child", plain, {0, 0}, {10, 10});
  ExpectRect(LayoutRect(*plain), {100, 50}, {400, 200});
  ExpectRect(LayoutRect(*child), {95, 45}, {10, 10});
}

struct ScreenCase {
  int width, height;
  float scale;
  glm::vec2 canvas;
};

TEST_F(RectLayoutTest, TheReferenceCanvasScalesToFitAndCornersStayInCorners) {
  // The scale is the smaller of width / 1280 and height / 720. For 2560 x 1080 that is the smaller
  // of 2 and 1.5, and the canvas becomes 2560 / 1.5 = 1706.667 wide.
  const std::vector<ScreenCase> cases = {
      {1280, 720, 1.0f, {1280, 720}},
      {1920, 1080, 1.5f, {1280, 720}},
      {1280, 1024, 1.0f, {1280, 1024}},      // taller: the canvas grows upwards
      {2560, 1080, 1.5f, {1706.667f, 720}},  // wider
      {0, 0, 1.0f, {1280, 720}},             // no screen yet
  };
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* corner = engine->CreateObject("Corner", &canvas->transform());
  auto* t = corner->AddComponent<RectTransform>();
  // Pivot and anchor are both the top-right corner and the offset is zero, so the rect must touch
  // the screen's right and top edges at any size.
  t->pivot = {1, 1};
  t->SetFixed({1, 1}, {0, 0}, {100, 50});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::width = c.width;
    Screen::height = c.height;
    const CanvasGeometry g = CurrentCanvas();
    EXPECT_NEAR(g.scale, c.scale, 1e-4f);
    EXPECT_NEAR(g.size.x, c.canvas.x, 1e-2f);
    EXPECT_NEAR(g.size.y, c.canvas.y, 1e-2f);
    // With no screen the canvas falls back to 1280 x 720, so its edges cannot be compared with a
    // width and height of 0.
    if (c.width == 0) continue;
    const UiRect px = t->PixelRect();
    EXPECT_NEAR(px.max().x, static_cast<float>(c.width), 1e-2f) << "anchored to the right edge";
    EXPECT_NEAR(px.max().y, static_cast<float>(c.height), 1e-2f) << "anchored to the top edge";
    EXPECT_NEAR(px.size.x, 100 * c.scale, 1e-2f);
    // Here y runs down from the top of the screen, so a rect touching the top edge starts at 0.
    const UiRect top_left = t->PixelRectTopLeft();
    EXPECT_NEAR(top_left.min.y, 0.0f, 1e-2f) << "at the top, y down";
  }
}

TEST_F(RectLayoutTest, FieldsReadAndWriteByName) {
  auto* t = MakeElement("E", MakeCanvas("Canvas"), {10, 20}, {30, 40})->GetComponent<RectTransform>();
  const TypeInfo& type = *Registry::Find("RectTransform");
  // Two-component fields pass through the registry as three: reading fills z with 0, and the write
  // below drops the 7.
  EXPECT_EQ(std::get<glm::vec3>(Registry::Get(t, type, "sizeDelta").value), glm::vec3(30, 40, 0));
  EXPECT_TRUE(Registry::Set(t, type, "anchoredPosition", glm::vec3(5, 6, 7)).ok);
  EXPECT_EQ(t->anchoredPosition, glm::vec2(5, 6));
}

}  // namespace
}  // namespace rk::testing
