/*
 * Drives buttons, toggles and event triggers through simulated pointer input and counts what their
 * listeners receive. Press, Release and Move queue input, and Frame lets the UI act on it, so a
 * count is read after a Frame. The large table builds a fresh engine and scene for each case,
 * changes the scene, then plays one press and one release. The later tests cover calls bound by
 * name, toggle notifications, and listeners that destroy the control while its own event is being
 * delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class ButtonTest : public UiTest {};

// Two buttons on one canvas: "Play" centred at (640, 360), "Other" at (640, 150), both 200 x 80.
struct Scene {
  // Raw pointers into the current engine's objects. They go stale when the engine is replaced, so
  // the table test fills a new Scene for each case.
  GameObject* canvas = nullptr;
  Button* play = nullptr;
  Button* other = nullptr;
};

constexpr glm::vec2 kPlay{640.0f, 360.0f};
constexpr glm::vec2 kOther{640.0f, 150.0f};
// Outside both buttons: Play spans x 540 to 740 and y 320 to 400, Other spans the same x and y 110
// to 190.
constexpr glm::vec2 kNowhere{100.0f, 650.0f};

// One row of the click table. `setup` changes the finished scene before the press. `between` runs
// only when `same_frame` is false, since a one-frame click has no gap to run it in.
struct ClickCase {
  const char* name;
  std::function<void(ButtonTest&, Scene&)> setup;
  std::function<void(Scene&)> between;  // after the press frame, before the release frame
  glm::vec2 press, release;
  bool same_frame;
  int play_clicks, other_clicks;
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameActiveInteractableButtonClicksOnce) {
  const auto none = [](ButtonTest&, Scene&) {};
  const auto nothing = [](Scene&) {};
  // Works out to (700, 340), still inside Play but away from the press point, so a click does not
  // need both ends at the same spot.
  const glm::vec2 inside = kPlay + glm::vec2(60.0f, -20.0f);
  const std::vector<ClickCase> cases = {
      {"inside, inside", none, nothing, kPlay, inside, false, 1, 0},
      {"inside, inside in one frame", none, nothing, kPlay, inside, true, 1, 0},
      {"inside, outside", none, nothing, kPlay, kNowhere, false, 0, 0},
      {"press on one, release on another", none, nothing, kPlay, kOther, false, 0, 0},
      {"press outside, release inside", none, nothing, kNowhere, kPlay, false, 0, 0},
      {"inactive", [](ButtonTest&, Scene& s) { s.play->gameObject().SetActive(false); }, nothing, kPlay,
       kPlay, false, 0, 0},
      {"not interactable", [](ButtonTest&, Scene& s) { s.play->interactable = false; }, nothing, kPlay, kPlay,
       false, 0, 0},
      {"Button component disabled", [](ButtonTest&, Scene& s) { s.play->setEnabled(false); }, nothing, kPlay,
       kPlay, false, 0, 0},
      {"panel not interactable",
       [](ButtonTest&, Scene& s) { s.canvas->AddComponent<CanvasGroup>()->interactable = false; }, nothing,
       kPlay, kPlay, false, 0, 0},
      {"deactivated between press and release", none, [](Scene& s) { s.play->gameObject().SetActive(false); },
       kPlay, kPlay, false, 0, 0},
      {"made non-interactable between press and release", none,
       [](Scene& s) { s.play->interactable = false; }, kPlay, kPlay, false, 0, 0},
      {"covered by a later sibling",
       [](ButtonTest& t, Scene& s) {
         // The cover spans x 490 to 790 and y 210 to 510. It hides all of Play and stays clear of
         // Other, whose top edge is at 190.
         t.MakeImage("Cover", s.canvas, kPlay, {300.0f, 300.0f});
       },
       nothing, kPlay, kPlay, false, 0, 0},
      {"cover is not a raycast target",
       [](ButtonTest& t, Scene& s) {
         t.MakeImage("Cover", s.canvas, kPlay, {300.0f, 300.0f})->raycastTarget = false;
       },
       nothing, kPlay, kPlay, false, 1, 0},
      {"cover in a panel that lets the pointer through",
       [](ButtonTest& t, Scene& s) {
         // The panel fills the 1280 x 720 canvas, so a position inside it equals the same position
         // on the canvas and the cover lands exactly over Play.
         GameObject* panel = t.MakeElement("Panel", s.canvas, {640.0f, 360.0f}, {1280.0f, 720.0f});
         panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.MakeImage("Cover", panel, kPlay, {300.0f, 300.0f});
       },
       nothing, kPlay, kPlay, false, 1, 0},
      {"cover faded out",
       [](ButtonTest& t, Scene& s) {
         Image* cover = t.MakeImage("Cover", s.canvas, kPlay, {300.0f, 300.0f});
         // A group on the cover itself is enough: at alpha 0 its image no longer catches the
         // pointer, though it is still active and a raycast target.
         cover->gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
       },
       nothing, kPlay, kPlay, false, 1, 0},
      {"cover placed before the button (an earlier sibling)",
       [](ButtonTest& t, Scene& s) {
         Image* cover = t.MakeImage("Cover", s.canvas, kPlay, {300.0f, 300.0f});
         // Play was created before the cover, so it has to be moved to the end of the canvas's
         // children to be drawn, and hit, above it.
         s.play->transform().SetAsLastSibling();
         (void)cover;
       },
       nothing, kPlay, kPlay, false, 1, 0},
      {"covered by a later canvas of higher order",
       [](ButtonTest& t, Scene&) {
         // The cover sits on a canvas of its own, so the canvas order decides here and not the
         // order of siblings.
         t.MakeImage("Cover", t.MakeCanvas("Overlay", 1), kPlay, {300.0f, 300.0f});
       },
       nothing, kPlay, kPlay, false, 0, 0},
      {"a later canvas of lower order stays below",
       [](ButtonTest& t, Scene&) {
         t.MakeImage("Cover", t.MakeCanvas("Backdrop", -1), kPlay, {300.0f, 300.0f});
       },
       nothing, kPlay, kPlay, false, 1, 0},
      {"press on the button's label",
       [](ButtonTest& t, Scene& s) {
         // Positions are relative to the parent's bottom-left corner, so (100, 40) is the centre
         // of the 200 x 80 button. The label lies over the press point, and the click must still
         // reach the button above it in the hierarchy.
         t.MakeElement("Label", &s.play->gameObject(), {100.0f, 40.0f}, {180.0f, 60.0f})
             ->AddComponent<Text>()
             ->text = "PLAY";
       },
       nothing, kPlay, kPlay, false, 1, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine drops the objects of the previous case, and the reset clears the static input
    // state, which would otherwise carry a position or a held button into this case.
    engine = std::make_unique<Engine>();
    Input::Reset();
    int play = 0, other = 0;
    Scene s;
    s.canvas = MakeCanvas("Canvas");
    s.play = MakeButton("Play", s.canvas, kPlay, {200.0f, 80.0f}, &play);
    s.other = MakeButton("Other", s.canvas, kOther, {200.0f, 80.0f}, &other);
    AttachUi();
    c.setup(*this, s);
    Press(c.press);
    if (!c.same_frame) {
      // The first frame delivers the press. The second lets the UI run with the change made by
      // `between` before the release arrives.
      Frame();
      c.between(s);
      Frame();
    }
    Release(c.release);
    Frame();
    // A second frame after the release would reveal a click that is delivered twice.
    Frame();
    EXPECT_EQ(play, c.play_clicks);
    EXPECT_EQ(other, c.other_clicks);
  }
}

TEST_F(ButtonTest, HoldingForManyFramesClicksOnceOnRelease) {
  int clicks = 0;
  MakeButton("Play", MakeCanvas("Canvas"), kPlay, {200.0f, 80.0f}, &clicks);
  Press(kPlay);
  // Ten frames with the button held must neither click nor use up the click that the release
  // brings.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(clicks, 0) << "a button clicks on release";
  Release(kPlay);
  Frame();
  EXPECT_EQ(clicks, 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(clicks, 1);
}

// Target for calls bound by name. Both fields start at 0, so a call that never arrives shows up in
// the checks.
class Counter : public Component {
 public:
  int hits = 0;
  int last = 0;
  void Hit() { ++hits; }
  void Add(int n) { last = n; }
};

// The strings given here are the names that AddCall uses to find the methods.
RK_REGISTER(Counter) {
  r.op("Hit", &Counter::Hit);
  r.op("Add", &Counter::Add);
}

TEST_F(ButtonTest, OnClickRunsCallsBoundByName) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* o = MakeElement("Play", canvas, kPlay, {200.0f, 80.0f});
  o->AddComponent<Image>();
  Button* b = o->AddComponent<Button>();
  // The counter lives on a separate object, so the bound call has to reach the component it was
  // given and not one on the button.
  Counter* counter = engine->CreateObject("Manager")->AddComponent<Counter>();
  b->onClick.AddCall(counter, "Hit");
  // The braces hold the call's arguments: 7 reaches Add as `n` and ends up in `last`.
  b->onClick.AddCall(counter, "Add", {7});
  Press(kPlay);
  Release(kPlay);
  Frame();
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->last, 7);
}

TEST_F(ButtonTest, AClickThatDestroysTheButtonIsSafe) {
  int clicks = 0;
  Button* b = MakeButton("Play", MakeCanvas("Canvas"), kPlay, {200.0f, 80.0f}, &clicks);
  // The listener destroys the object whose onClick is still running, so the code that delivers the
  // click must not use the button afterwards. `b` dangles from then on and the test does not touch
  // it again.
  b->onClick.AddListener([this, b] { engine->DestroyImmediate(&b->gameObject()); });
  Press(kPlay);
  Release(kPlay);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine->Find("Play"), nullptr);
  // The same spot is clicked again with the button gone. The count stays at 1, so no stale target
  // is kept from the first click.
  Press(kPlay);
  Release(kPlay);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ToggleFlipsOnClickAndNotifiesEveryChange) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* o = MakeElement("Sound", canvas, kPlay, {80.0f, 80.0f});
  o->AddComponent<Image>();
  // (40, 40) centres the mark on the 80 x 80 toggle, so the press lands on the mark and must still
  // flip the toggle that is its parent.
  Image* check = MakeImage("Check", o, {40.0f, 40.0f}, {40.0f, 40.0f});
  Toggle* t = o->AddComponent<Toggle>();
  t->graphic = check;
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
  ASSERT_TRUE(t->isOn());
  Press(kPlay);
  Release(kPlay);
  Frame();
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled()) << "the check mark shows only while on";
  // The click has already recorded false. The first call turns the toggle on and records true, the
  // second changes nothing, and the silent set turns it off without a record.
  t->SetIsOn(true);
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}))
      << "one call per change, none for a repeat or a silent set";
  // The silent set left the toggle off, so writing true by name is a real change. It must notify
  // just as SetIsOn does, which adds the third entry.
  EXPECT_TRUE(Registry::Set(t, *Registry::Find("Toggle"), "isOn", true).ok);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

TEST_F(ButtonTest, EventTriggerSeesPressAndReleaseEvenWhenReleasedElsewhere) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* left = MakeElement("Left", canvas, {200.0f, 200.0f}, {200.0f, 200.0f});
  left->AddComponent<Image>();
  EventTrigger* trigger = left->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->onPointerDown.AddListener([&seen] { seen.push_back("down"); });
  trigger->onPointerUp.AddListener([&seen] { seen.push_back("up"); });
  Press({200.0f, 200.0f});
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
  // Left spans 100 to 300 on both axes, so the pointer is far outside it when released. The up
  // event goes to the control that took the press, not to whatever lies under the pointer.
  Move({900.0f, 500.0f});
  Frame();
  Release({900.0f, 500.0f});
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace rk::testing

namespace rk::testing {
namespace {

// Covers destruction from either trigger event. No click is counted even when the up listener
// destroys the button, so onPointerUp has to run before onClick and the click must then be
// dropped.
TEST_F(ButtonTest, TriggerListenersThatDestroyTheControlAreSafe) {
  for (const bool on_down : {true, false}) {
    SCOPED_TRACE(on_down ? "destroyed on press" : "destroyed on release");
    int clicks = 0;
    Button* b = MakeButton("Brake", MakeCanvas("Canvas"), kPlay, {200.0f, 80.0f}, &clicks);
    EventTrigger* trigger = b->gameObject().AddComponent<EventTrigger>();
    GameObject* object = &b->gameObject();
    (on_down ? trigger->onPointerDown : trigger->onPointerUp).AddListener([this, object] {
      engine->DestroyImmediate(object);
    });
    Press(kPlay);
    Release(kPlay);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engine->Find("Brake"), nullptr);
    // Both rounds share the fixture's engine, so the canvas is removed to keep the next round's
    // lookups and hits from meeting leftovers.
    engine->DestroyImmediate(engine->Find("Canvas"));
  }
}

}  // namespace
}  // namespace rk::testing
