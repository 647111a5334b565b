/*
 * Checks which graphics catch the pointer and in what order they are stacked. The table alters one
 * image or its group, moves the pointer, runs a frame and asks EventSystem whether the pointer is
 * over UI. Later tests follow that answer through a press, a release and a change of the UI, and
 * with no UI system at all. The last one compares the draw list with raycasts, since the graphic
 * drawn last must be hit first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class PointerOverTest : public UiTest {};

// `change` is applied to a 200 x 100 image centred at (640, 360) before the pointer moves to
// `pointer`.
struct OverCase {
  const char* name;
  std::function<void(Image&)> change;
  glm::vec2 pointer;
  bool over;
};

TEST_F(PointerOverTest, OnlyActiveRaycastTargetsThatBlockTheRayCount) {
  const glm::vec2 inside{640, 360}, outside{50, 50};
  const auto keep = [](Image&) {};
  // The image spans x 540 to 740 and y 310 to 410. The left edge belongs to it and the right edge
  // does not, so x = 540 hits and x = 740 misses, and two touching images never share a point.
  const std::vector<OverCase> cases = {
      {"over an image", keep, inside, true},
      {"beside it", keep, outside, false},
      {"on its right edge (half-open rect)", keep, {740, 360}, false},
      {"inside its left edge", keep, {540, 360}, true},
      {"not a raycast target", [](Image& i) { i.raycastTarget = false; }, inside, false},
      {"object inactive", [](Image& i) { i.gameObject().SetActive(false); }, inside, false},
      {"component disabled", [](Image& i) { i.setEnabled(false); }, inside, false},
      {"fully transparent colour still catches", [](Image& i) { i.color.a = 0.0f; }, inside, true},
      {"panel faded to 0", [](Image& i) { i.gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f; }, inside,
       false},
      {"panel half faded", [](Image& i) { i.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f; }, inside,
       true},
      {"panel lets the pointer through",
       [](Image& i) { i.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, inside, false},
      {"a disabled group does not apply",
       [](Image& i) {
         // The group would let the pointer through if it counted. Disabling it must bring back the
         // plain behaviour of the image.
         auto* g = i.gameObject().AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->setEnabled(false);
       },
       inside, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine = std::make_unique<Engine>();
    AttachUi();
    Image* image = MakeImage("Panel", MakeCanvas("Canvas"), {640, 360}, {200, 100});
    c.change(*image);
    // Only a move is sent, so hovering is enough and no button has to be pressed.
    Move(c.pointer);
    Frame();
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over);
  }
}

TEST_F(PointerOverTest, StaysOverAfterReleaseAndFollowsTheUiAsItChanges) {
  Image* image = MakeImage("Panel", MakeCanvas("Canvas"), {640, 360}, {200, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "no pointer yet";
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Press({640, 360});
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Release({640, 360});
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "the last position stays after a release";
  // The pointer does not move here. The answer has to change because the image under it is gone.
  image->gameObject().SetActive(false);
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerOverTest, WithoutUiSystemNothingIsOver) {
  // The query is static, so it can be called with no UI system alive and must then answer false.
  ui.reset();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerOverTest, DrawListPutsLaterSiblingsChildrenAndHigherCanvasesOnTop) {
  // Created first but with order 5, so it must come last in the list. Canvas and Later have equal
  // order, and between them the one created later is on top.
  GameObject* overlay = MakeCanvas("Overlay", 5);
  Image* top = MakeImage("Top", overlay, {10, 10}, {10, 10});
  GameObject* canvas = MakeCanvas("Canvas");
  Image* back = MakeImage("Back", canvas, {10, 10}, {10, 10});
  // Back spans 5 to 15 on both axes, so the child, placed from Back's corner, is centred at (10,
  // 10) and spans 7.5 to 12.5. The point (12, 12) used below therefore lies in all five images.
  Image* child = MakeImage("Child", &back->gameObject(), {5, 5}, {5, 5});
  Image* front = MakeImage("Front", canvas, {10, 10}, {10, 10});
  GameObject* later = MakeCanvas("Later");
  Image* later_image = MakeImage("LaterImage", later, {10, 10}, {10, 10});
  std::vector<Graphic*> list;
  ui->CollectDrawList(list);
  EXPECT_EQ(list, (std::vector<Graphic*>{back, child, front, later_image, top}));
  EXPECT_EQ(ui->Raycast({12, 12}), top);
  // No frame runs before the next raycast, so it must read the current state of the objects and
  // not a list kept from the last frame.
  top->gameObject().SetActive(false);
  EXPECT_EQ(ui->Raycast({12, 12}), later_image);
}

}  // namespace
}  // namespace rk::testing
