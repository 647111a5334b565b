// The player's keys and pad controls reach the game as the touch controls do: game keys, the screen halves,
// hold buttons and buttons clicked by name; bindings move them, captures take them for the Setting screen.
#include "platform/controls/control_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/control_bindings.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_navigation.h"

namespace rk::testing {
namespace {

class ControlRouterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The bindings are reached through one shared object, so they are put back to the defaults
    // before and after each test; otherwise a key remapped in one test would carry over into the
    // next.
    ControlBindings::current() = ControlBindings();
    router = std::make_unique<ControlRouter>(*engine, *input, *ui);
    // These names are registered before any such button exists. Each test creates just the buttons
    // it needs, so the router has to find them by name later, and to cope with those that are
    // absent.
    router->SetHoldButton(ControlAction::Gas, "GasButton");
    router->SetHoldButton(ControlAction::Left, "LeftButton");
    router->SetClickButton(ControlAction::Pause, "PauseButton");
    canvas = MakeCanvas("Canvas");
  }
  void TearDown() override {
    // The router was built on the engine, the input and the UI, so it goes before the base fixture
    // takes its own state down.
    router.reset();
    ControlBindings::current() = ControlBindings();
    UiTest::TearDown();
  }
  // A hold button that counts its presses and releases.
  void MakeHold(const std::string& name, glm::vec2 centre) {
    GameObject* o = MakeElement(name, canvas, centre, {150, 150});
    o->AddComponent<Image>();
    auto* t = o->AddComponent<EventTrigger>();
    // The name is captured by value because the listener runs long after this function has
    // returned.
    t->onPointerDown.AddListener([this, name] { log.push_back(name + " down"); });
    t->onPointerUp.AddListener([this, name] { log.push_back(name + " up"); });
  }
  // The pointer's position as a fraction of the screen's width: 0.25 is the middle of the left
  // half, 0.75 the middle of the right.
  float PointerX() const { return Input::mousePosition().x / static_cast<float>(Screen::width); }

  std::unique_ptr<ControlRouter> router;
  GameObject* canvas = nullptr;
  // Presses and releases of the hold buttons in the order they arrive, so a test can check their
  // sequence as well as their number.
  std::vector<std::string> log;
};

TEST_F(ControlRouterTest, SteeringKeysAndPadHoldTheirScreenHalfAndGameKeyUntilReleased) {
  struct Case {
    const char* what;
    bool pad;
    const char* control;
    const char* game_key;
    float x;
  };
  for (const Case c :
       {Case{"left key", false, "left", "left", 0.25f}, Case{"right key", false, "right", "right", 0.75f},
        Case{"d-pad left", true, "dpleft", "left", 0.25f},
        Case{"d-pad right", true, "dpright", "right", 0.75f}}) {
    SCOPED_TRACE(c.what);
    c.pad ? router->PadControl(c.control, true) : router->Key(c.control, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(PointerX(), c.x);
    EXPECT_FALSE(Input::GetKey(c.game_key));  // outside menus the screen halves, not the arrows
    c.pad ? router->PadControl(c.control, false) : router->Key(c.control, false);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(c.game_key));
  }
}

TEST_F(ControlRouterTest, WhereTheUiIsNavigatedTheArrowsMoveTheFocusAndPressNoPointer) {
  // A UINavigation with no pause button showing counts as a menu. The same controls that press a
  // screen half in the test above now arrive as arrow keys, from the keyboard and the pad alike.
  engine->CreateObject("Nav")->AddComponent<UINavigation>();
  router->Key("left", true);
  router->PadControl("dpright", true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown("left"));
  EXPECT_TRUE(Input::GetKeyDown("right"));
}

TEST_F(ControlRouterTest, InARunWithPanelNavigationThePauseButtonShowingMeansTheArrowsSteer) {
  engine->CreateObject("Nav")->AddComponent<UINavigation>();
  int pauses = 0, homes = 0;
  Button* pause = MakeButton("PauseButton", canvas, {70, 650}, {84, 84}, &pauses);
  router->Key("left", true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));  // playing: the left half
  EXPECT_FALSE(Input::GetKey("left"));
  router->Key("left", false);
  Frame();
  // A button where the left press would land: that press is not made, the right half's still is.
  MakeButton("HomeButton", canvas, {320, 360}, {200, 80}, &homes);
  // The right press lands at three quarters of the width, x 960 of 1280, well clear of the button,
  // which spans 220 to 420. The left press would land at 320, its centre.
  router->Key("right", true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  router->Key("right", false);
  Frame();
  Frame();
  router->Key("left", true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // With the pointer press withheld, the action falls back to the arrow key, so the button can
  // take the focus instead of being clicked by the steering.
  EXPECT_TRUE(Input::GetKey("left"));
  router->Key("left", false);
  // The pause button hidden (a pause panel is up): the arrows are the focus's again.
  pause->gameObject().SetActive(false);
  router->Key("right", true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKey("right"));
  // However the arrows were routed, steering must never have clicked either button.
  EXPECT_EQ(homes, 0);
  EXPECT_EQ(pauses, 0);
}

TEST_F(ControlRouterTest, AFocusedControlOnARunsPanelTakesConfirmAsReturnNotATap) {
  engine->CreateObject("Nav")->AddComponent<UINavigation>();
  int pauses = 0, taps = 0, homes = 0;
  MakeButton("PauseButton", canvas, {70, 650}, {84, 84}, &pauses);  // the career leaves it up while paused
  // This button covers the middle of the screen, where a confirm tap would land, from y 260 to
  // 460. HomeButton spans y 160 to 240, so the two do not overlap and the counters show which way
  // the confirm went.
  MakeButton("TapArea", canvas, {640, 360}, {200, 200}, &taps);
  Button* home = MakeButton("HomeButton", canvas, {640, 200}, {200, 80}, &homes);
  Frame();
  ASSERT_TRUE(ui->SetFocus(home));
  router->Key("return", true);
  Frame();
  router->Key("return", false);
  Frame();
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(taps, 0);
}

TEST_F(ControlRouterTest, ConfirmTapsTheMiddleOutsideMenusAndPauseClicksThePauseButton) {
  int taps = 0, pauses = 0;
  MakeButton("TapToPlayButton", canvas, {640, 360}, {1280, 720}, &taps);
  MakeButton("PauseButton", canvas, {70, 650}, {84, 84}, &pauses);
  router->PadControl("a", true);
  Frame();
  router->PadControl("a", false);
  router->PadControl("start", true);
  Frame();
  Frame();
  // Exactly one click each. The pause button lies within the full-screen one, so this also shows
  // that the pause click does not count as a tap on the button around it.
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(pauses, 1);
}

TEST_F(ControlRouterTest, TriggersAndSticksPressPastHalfWayAndReleaseBelowAThird) {
  MakeHold("GasButton", {1170, 110});
  MakeHold("LeftButton", {110, 110});
  // The press and release points differ so that a reading hovering near one threshold cannot
  // flicker. The same 0.4 does nothing here from rest but keeps the trigger held after 0.9; on the
  // stick the size counts, so -0.35 still holds.
  router->PadAxis("righttrigger", 0.4f);
  EXPECT_TRUE(log.empty());
  router->PadAxis("righttrigger", 0.9f);
  router->PadAxis("righttrigger", 0.4f);  // still held: above the release point
  router->PadAxis("leftx", -0.7f);
  router->PadAxis("leftx", -0.35f);
  router->PadAxis("righttrigger", 0.1f);
  router->PadAxis("leftx", 0.0f);
  // No frame runs in this test: hold buttons get their events inside the router call itself.
  EXPECT_EQ(log,
            (std::vector<std::string>{"GasButton down", "LeftButton down", "GasButton up", "LeftButton up"}));
}

TEST_F(ControlRouterTest, AnActionHeldByKeyAndPadStartsOnceAndEndsWithTheLastRelease) {
  MakeHold("GasButton", {1170, 110});
  router->Key("w", true);
  router->PadControl("righttrigger", true);
  Frame();
  EXPECT_FALSE(Input::GetKey("w"));  // the pedal is its button only: hidden buttons hold nothing
  router->Key("w", false);
  // The key is up but the trigger still holds Gas, so neither a second press nor a release may
  // have been logged.
  EXPECT_EQ(log, std::vector<std::string>{"GasButton down"});
  router->PadControl("righttrigger", false);
  EXPECT_EQ(log, (std::vector<std::string>{"GasButton down", "GasButton up"}));
}

TEST_F(ControlRouterTest, ARemappedActionMovesToItsNewKeyAndItsOldKeyDoesNothing) {
  std::string why;
  ASSERT_TRUE(ControlBindings::current().BindKey(ControlAction::Left, "j", &why)) << why;
  // No action holds "left" any more, yet it must not pass through as a plain game key either, or
  // the old key would go on steering wherever the game reads the arrows.
  router->Key("left", true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey("left"));
  router->Key("left", false);
  router->Key("j", true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey("j"));
  EXPECT_FLOAT_EQ(PointerX(), 0.25f);
  router->Key("j", false);
  router->Key("q", true);  // bound to nothing and no action's key: itself
  Frame();
  EXPECT_TRUE(Input::GetKey("q"));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(ControlRouterTest, ACaptureTakesTheNextPressAndSwallowsItsRelease) {
  std::vector<std::string> captured;
  router->CaptureNext([&](ControlRouter::Device d, const std::string& name) {
    captured.push_back((d == ControlRouter::Device::Pad ? "pad " : "key ") + name);
  });
  EXPECT_TRUE(router->capturing());
  router->Key("left", true);
  Frame();
  router->Key("left", false);
  Frame();
  // The press went to the capture, and its release has to vanish too; otherwise the game would see
  // a key come up that it never saw go down.
  EXPECT_FALSE(Input::GetKey("left"));
  EXPECT_FALSE(Input::GetKeyUp("left"));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(router->capturing());
  // A capture takes one press and ends, so the pad needs a call of its own. A trigger counts as a
  // press and is reported under its axis name.
  router->CaptureNext([&](ControlRouter::Device d, const std::string& name) {
    captured.push_back((d == ControlRouter::Device::Pad ? "pad " : "key ") + name);
  });
  router->PadAxis("lefttrigger", 1.0f);
  EXPECT_EQ(captured, (std::vector<std::string>{"key left", "pad lefttrigger"}));
}

TEST_F(ControlRouterTest, ReleasingADeviceEndsWhatItHeld) {
  MakeHold("GasButton", {1170, 110});
  router->PadAxis("righttrigger", 1.0f);
  router->PadControl("dpleft", true);
  Frame();
  ASSERT_TRUE(Input::GetMouseButton(0));
  router->ReleaseDevice(ControlRouter::Device::Pad);
  Frame();
  EXPECT_FALSE(router->held(ControlAction::Gas));
  EXPECT_FALSE(router->held(ControlAction::Left));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The d-pad's Left was held as well, but this test makes no LeftButton, so only the gas pedal
  // leaves entries.
  EXPECT_EQ(log, (std::vector<std::string>{"GasButton down", "GasButton up"}));
  // The trigger, pressed again from rest, presses again.
  router->PadAxis("righttrigger", 1.0f);
  // Releasing the device must also forget the axis's pressed state; if it did not, this second 1.0
  // would look like a trigger still held and start nothing.
  EXPECT_TRUE(router->held(ControlAction::Gas));
}

}  // namespace
}  // namespace rk::testing
