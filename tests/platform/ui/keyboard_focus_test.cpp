/*
 * Steers the UI by keyboard on a grid of four buttons and checks where the focus goes and what
 * gets pressed. The fixture builds the grid with a UINavigation on the canvas, and Key taps one
 * key and runs a frame. Tests read the focus by name and the presses through the counters that the
 * fixture shares with its listeners. The cases cover moving, pressing, stepping a slider,
 * cancelling, losing the focus and having no active navigation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_navigation.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

// A grid of four buttons, created in reading order, 300 x 100 each:
//   A (340, 500)   B (940, 500)
//   C (340, 200)   D (940, 200)
class KeyboardFocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    nav = canvas->AddComponent<UINavigation>();
    nav->onCancel.AddListener([this] { ++cancels; });
    a = MakeButton("A", canvas, {340, 500}, {300, 100}, &clicks[0]);
    b = MakeButton("B", canvas, {940, 500}, {300, 100}, &clicks[1]);
    c = MakeButton("C", canvas, {340, 200}, {300, 100}, &clicks[2]);
    d = MakeButton("D", canvas, {940, 200}, {300, 100}, &clicks[3]);
    // One frame runs with the finished grid before a test sends its first key.
    Frame();
  }

  // Down and up are queued before a single frame, so this is a tap. A test that needs a key held
  // calls input->KeyDown itself.
  void Key(const char* name) {
    input->KeyDown(name);
    input->KeyUp(name);
    Frame();
  }
  // Presses each key in turn; the name of the focused object after the last one ("" for none).
  std::string After(const std::vector<const char*>& keys) {
    for (const char* k : keys) Key(k);
    return nav->focusedName();
  }

 public:
  // Public because the lambdas in the focus-loss test reach these members through a
  // KeyboardFocusTest reference, which protected access would not allow from a derived test class.
  GameObject* canvas = nullptr;
  UINavigation* nav = nullptr;
  Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  // Indexed in creation order, A to D. SetUp does not clear the counts, so they run on when a test
  // calls SetUp again.
  int clicks[4] = {0, 0, 0, 0};
  int cancels = 0;
};

TEST_F(KeyboardFocusTest, TabAndArrowsMoveTheFocus) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    const char* focused;
  };
  const std::vector<Case> cases = {
      {"no key: no focus", {}, ""},
      {"the first key focuses the first control", {"down"}, "A"},
      {"tab goes in hierarchy order", {"tab", "tab", "tab"}, "C"},
      {"tab wraps after the last", {"tab", "tab", "tab", "tab", "tab"}, "A"},
      {"right to the neighbour", {"tab", "right"}, "B"},
      {"down to the one below", {"tab", "down"}, "C"},
      {"down then right", {"tab", "down", "right"}, "D"},
      {"nothing further left: stays", {"tab", "left"}, "A"},
      {"nothing further up: stays", {"tab", "down", "up", "up"}, "A"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one grid, so the focus is cleared first. From no focus the first key only
    // lands on A: "tab, right" is A and then B, and five tabs go A, B, C, D, A.
    ui->SetFocus(nullptr);
    EXPECT_EQ(After(k.keys), k.focused);
  }
}

TEST_F(KeyboardFocusTest, ShiftTabGoesBackAndWraps) {
  Key("tab");
  // Shift is never lifted in this test, so both tabs below run backwards: A wraps to D, then D
  // goes to C.
  input->KeyDown("left shift");
  Key("tab");
  EXPECT_EQ(nav->focusedName(), "D");
  Key("tab");
  EXPECT_EQ(nav->focusedName(), "C");
}

TEST_F(KeyboardFocusTest, ArrowsPreferTheControlStraightAhead) {
  // E sits just below and far to the right of A; C is further but straight below.
  int e_clicks = 0;
  // From A at (340, 500), E is 80 down but 860 to the side, while C is 300 down and 0 to the side.
  // Choosing by the drop alone would pick E.
  MakeButton("E", canvas, {1200, 420}, {100, 40}, &e_clicks);
  Frame();
  EXPECT_EQ(After({"tab", "down"}), "C");
}

TEST_F(KeyboardFocusTest, ReturnAndSpacePressTheFocusedButtonOnce) {
  Key("tab");
  Key("return");
  EXPECT_EQ(clicks[0], 1);
  Key("right");
  Key("space");
  // Still 1: A gets nothing from the space key once the focus has moved to B.
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 1);
  // Without a focus Return presses nothing.
  ui->SetFocus(nullptr);
  Key("return");
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 2);
}

TEST_F(KeyboardFocusTest, ReturnFlipsAFocusedToggle) {
  GameObject* o = MakeElement("T", canvas, {640, 650}, {100, 50});
  o->AddComponent<Image>();
  Toggle* t = o->AddComponent<Toggle>();
  Frame();
  ASSERT_TRUE(ui->SetFocus(t));
  // The state is compared with its value before the key, so the test does not depend on how a
  // toggle starts.
  const bool before = t->isOn();
  Key("return");
  EXPECT_NE(t->isOn(), before);
}

TEST_F(KeyboardFocusTest, LeftAndRightStepAFocusedSlider) {
  GameObject* o = MakeElement("S", canvas, {640, 650}, {400, 40});
  o->AddComponent<Image>();
  Slider* s = o->AddComponent<Slider>();
  s->SetMinValue(0.0f);
  s->SetMaxValue(1.0f);
  s->SetValue(0.5f);
  Frame();
  ASSERT_TRUE(ui->SetFocus(s));
  // Over the range 0 to 1 a key moves the value by 0.1: 0.5 to 0.6, then back through 0.5 to 0.4.
  // The slider uses these keys up, so the focus stays on it.
  Key("right");
  EXPECT_NEAR(s->value(), 0.6f, 1e-5f);
  Key("left");
  Key("left");
  EXPECT_NEAR(s->value(), 0.4f, 1e-5f);
  EXPECT_EQ(nav->focusedName(), "S");
  // Up and down still leave the slider.
  Key("down");
  EXPECT_NE(nav->focusedName(), "S");
}

TEST_F(KeyboardFocusTest, EscapeRunsTheCancelAction) {
  Key("escape");
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 0);
}

TEST_F(KeyboardFocusTest, FocusMovesOffAControlThatStopsBeingFocusable) {
  struct Case {
    const char* name;
    void (*off)(KeyboardFocusTest&);
  };
  const std::vector<Case> cases = {
      {"deactivated", [](KeyboardFocusTest& t) { t.a->gameObject().SetActive(false); }},
      {"not interactable", [](KeyboardFocusTest& t) { t.a->interactable = false; }},
      {"component disabled", [](KeyboardFocusTest& t) { t.a->setEnabled(false); }},
      {"covered by a panel",
       [](KeyboardFocusTest& t) {
         // The cover spans x 140 to 540 and y 400 to 600. It hides all of A and leaves B, from x
         // 790, and C, up to y 250, free to take the focus.
         t.MakeImage("Cover", t.canvas, {340, 500}, {400, 200});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Rebuilds the whole fixture, since each case spoils A in its own way. `a` must be read after
    // this, because SetUp replaces it.
    TearDown();
    SetUp();
    ASSERT_TRUE(ui->SetFocus(a));
    k.off(*this);
    Frame();
    // B and C are equally near A; either is right, A is not.
    const std::string now = nav->focusedName();
    EXPECT_TRUE(now == "B" || now == "C") << now;
    // A control that cannot hold the focus also refuses it when asked directly, and the return key
    // below must go to the new one.
    EXPECT_FALSE(ui->SetFocus(a));
    Key("return");
    EXPECT_EQ(clicks[0], 0);
  }
}

TEST_F(KeyboardFocusTest, WithoutANavigationKeysDriveNoUi) {
  ui->SetFocus(a);
  // The focus was set while the navigation was enabled. Disabling it must also drop that focus by
  // the next frame, not just ignore later keys.
  nav->gameObject().GetComponent<UINavigation>()->setEnabled(false);
  Frame();
  EXPECT_EQ(ui->focused(), nullptr);
  for (const char* k : {"tab", "down", "return", "space", "escape"}) Key(k);
  EXPECT_EQ(ui->focused(), nullptr);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 0);
  EXPECT_EQ(cancels, 0);
}

TEST_F(KeyboardFocusTest, AClickStillWorksWithTheFocusElsewhere) {
  Key("tab");
  // (940, 200) is D. The click reaches it while the keyboard focus stays on A, so pointer and
  // focus are independent.
  Press({940, 200});
  Frame();
  Release({940, 200});
  Frame();
  EXPECT_EQ(clicks[3], 1);
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(nav->focusedName(), "A");
}

}  // namespace
}  // namespace rk::testing
