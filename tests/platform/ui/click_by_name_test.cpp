/*
 * Clicks buttons by object name through the UI system and checks both the answer and the effect.
 * Click replies at once with true, or with false and a readable reason, while the click itself is
 * delivered by the next Frame. The table breaks one condition at a time, so each refusal has its
 * own message. The other tests cover duplicate names and a screen larger than the reference
 * canvas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class ClickByNameTest : public UiTest {};

// `reason` is compared exactly and stays empty for an accepted click. `clicks` is the count after
// the following frame.
struct NamedCase {
  const char* name;
  std::function<void(ClickByNameTest&, Button&)> setup;
  const char* click;
  bool accepted;
  std::string reason;
  int clicks;
};

TEST_F(ClickByNameTest, ClicksOnlyReachableButtonsAndSaysWhyNot) {
  const auto none = [](ClickByNameTest&, Button&) {};
  const std::vector<NamedCase> cases = {
      {"reachable", none, "Play", true, "", 1},
      {"no such object", none, "Ply", false, "no object named 'Ply'", 0},
      {"not a button",
       [](ClickByNameTest& t, Button&) {
         // The name is found here, so the refusal must come from the absent Button and not from
         // the lookup.
         t.MakeImage("Logo", t.engine->Find("Canvas"), {100, 100}, {10, 10});
       },
       "Logo", false, "'Logo' has no Button", 0},
      {"inactive", [](ClickByNameTest&, Button& b) { b.gameObject().SetActive(false); }, "Play", false,
       "'Play' is inactive", 0},
      {"not interactable", [](ClickByNameTest&, Button& b) { b.interactable = false; }, "Play", false,
       "'Play' is not interactable", 0},
      {"panel not interactable",
       [](ClickByNameTest& t, Button&) {
         t.engine->Find("Canvas")->AddComponent<CanvasGroup>()->interactable = false;
       },
       "Play", false, "'Play' is in a panel that is not interactable", 0},
      {"covered",
       [](ClickByNameTest& t, Button&) {
         // The popup spans x 340 to 940 and y 160 to 560, which includes Play's centre. The reason
         // has to name the object in the way.
         t.MakeImage("Popup", t.engine->Find("Canvas"), {640, 360}, {600, 400});
       },
       "Play", false, "'Play' is covered by 'Popup'", 0},
      {"no raycast target",
       [](ClickByNameTest&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; }, "Play", false,
       "nothing under the centre of 'Play' catches the pointer (no raycast target)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine = std::make_unique<Engine>();
    AttachUi();
    int clicks = 0;
    Button* play = MakeButton("Play", MakeCanvas("Canvas"), {640, 360}, {200, 80}, &clicks);
    c.setup(*this, *play);
    std::string why;
    EXPECT_EQ(ui->Click(c.click, &why), c.accepted);
    EXPECT_EQ(why, c.reason);
    EXPECT_EQ(clicks, 0) << "the click lands in the next frame's input phase";
    Frame();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ClickByNameTest, PicksTheActiveButtonAmongObjectsOfTheSameName) {
  int hidden = 0, shown = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  // The inactive button is created first, so a lookup that stopped at the first match would refuse
  // with "inactive".
  MakeButton("Next", canvas, {200, 200}, {100, 50}, &hidden)->gameObject().SetActive(false);
  MakeButton("Next", canvas, {900, 200}, {100, 50}, &shown);
  std::string why;
  ASSERT_TRUE(ui->Click("Next", &why)) << why;
  Frame();
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(shown, 1);
  // The button may still read as held in the frame of its release. The check fails only if it is
  // held with no release in that frame.
  EXPECT_FALSE(Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) << "the click released the pointer";
}

TEST_F(ClickByNameTest, WorksOnAScaledScreen) {
  // The scale is 1920 / 1280 = 1.5, so the canvas point (1200, 100) becomes the pixel (1800, 150)
  // checked below.
  Screen::width = 1920;
  Screen::height = 1080;
  int clicks = 0;
  MakeButton("Play", MakeCanvas("Canvas"), {1200, 100}, {100, 50}, &clicks);
  std::string why;
  ASSERT_TRUE(ui->Click("Play", &why)) << why;
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Input::mousePosition().x, 1800.0f, 1e-2f);
  EXPECT_NEAR(Input::mousePosition().y, 150.0f, 1e-2f);
}

}  // namespace
}  // namespace rk::testing
