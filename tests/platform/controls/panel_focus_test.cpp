// A panel that opens hands the focus to its first control, so that Return (a pad's A) presses it at once;
// closing it leaves no focus on the controls behind it, a panel still open below takes it back, and a
// locked first control takes the focus once it unlocks.
#include "platform/controls/panel_focus.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_navigation.h"

namespace rk::testing {
namespace {

// A HUD button, a results panel (Next above Home) and a rating panel over it, both closed.
class PanelFocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    nav = canvas->AddComponent<UINavigation>();
    MakeButton("Hud", canvas, {1200, 650}, {80, 80}, &hud);
    results = MakeImage("Results", canvas, {640, 360}, {800, 500})->gameObject().AddComponent<PanelFocus>();
    next = MakeButton("Next", &results->gameObject(), {400, 300}, {300, 80}, &nexts);
    MakeButton("Home", &results->gameObject(), {400, 150}, {300, 80}, &homes);
    rate = MakeImage("Rate", canvas, {640, 360}, {600, 400})->gameObject().AddComponent<PanelFocus>();
    MakeButton("Star", &rate->gameObject(), {300, 200}, {100, 100}, &stars);
    results->gameObject().SetActive(false);
    rate->gameObject().SetActive(false);
    Frame();
  }
  void Key(const char* name) {
    input->KeyDown(name);
    input->KeyUp(name);
    Frame();
  }

  GameObject* canvas = nullptr;
  UINavigation* nav = nullptr;
  PanelFocus *results = nullptr, *rate = nullptr;
  Button* next = nullptr;
  int hud = 0, nexts = 0, homes = 0, stars = 0;
};

TEST_F(PanelFocusTest, AnOpenedPanelsFirstControlIsPressedByTheFirstReturn) {
  EXPECT_EQ(nav->focusedName(), "");
  const auto pointer = Input::mousePosition();
  results->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(nav->focusedName(), "Next");
  EXPECT_FALSE(results->waiting);
  Key("return");
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(homes + hud, 0);
  // Only the focus moved: the pointer is where it was, and nothing was clicked by opening.
  EXPECT_EQ(Input::mousePosition(), pointer);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PanelFocusTest, APanelClosedOverAnotherHandsItTheFocusAndTheLastLeavesNone) {
  results->gameObject().SetActive(true);
  Frame();
  Key("down");
  ASSERT_EQ(nav->focusedName(), "Home");
  rate->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(nav->focusedName(), "Star");
  rate->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(nav->focusedName(), "Next");
  results->gameObject().SetActive(false);
  Frame();
  // Not handed on to the HUD, where it would keep the pad from driving.
  EXPECT_EQ(nav->focusedName(), "");
  Key("return");
  EXPECT_EQ(hud + nexts + homes + stars, 0);
}

TEST_F(PanelFocusTest, ALockedFirstControlTakesTheFocusOnceItUnlocks) {
  for (Button* b : {next, results->gameObject().transform().GetChild(1)->gameObject().GetComponent<Button>()})
    b->interactable = false;
  results->gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(results->waiting);
  EXPECT_EQ(nav->focusedName(), "");
  next->interactable = true;
  Frame();
  EXPECT_FALSE(results->waiting);
  EXPECT_EQ(nav->focusedName(), "Next");
}

}  // namespace
}  // namespace rk::testing
