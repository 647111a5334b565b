/*
 * Checks how raw pointer, key and tilt reports from the host become the per-frame state that game
 * code reads from Input. The tests feed events to an InputSystem registered with the engine, run
 * one frame, then read Input's static state. Events wait until the frame's input phase, so a
 * result is visible only after Frame. Down and up edges last one frame, while held state and
 * position carry over to the next.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/app_settings.h"
#include "platform/core/core_fixture.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"

namespace rk::testing {
namespace {

class InputTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The height matters to the expected values: host positions count from the top and Input's
    // from the bottom, so y is flipped against 720.
    Screen::width = 1280;
    Screen::height = 720;
    Input::Reset();
    engine->AddSystem(&input);
  }
  void TearDown() override {
    // The base class goes first, while the input member that the engine was given a pointer to
    // still exists; Input's static state is cleared last.
    CoreTest::TearDown();
    Input::Reset();
  }
  void Frame() { engine->Frame(1.0 / 60.0); }

  // The three answers for one button or key in one frame, compared as a whole so that a wrong
  // extra edge fails as well as a missing one.
  struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
  };
  static Edges Mouse() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
  }
  static Edges Key(const char* k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

  InputSystem input;
};

TEST_F(InputTest, PressAndReleaseInOneFrameStillRegisterForExactlyThatFrame) {
  input.PointerDown(100, 100);
  // Press and release arrive before any frame has run. If only the final state were kept, the
  // click would be lost, so all three flags must be true for that one frame.
  input.PointerUp(100, 100);
  EXPECT_EQ(Mouse(), (Edges{false, false, false})) << "nothing changes before the input phase";
  Frame();
  EXPECT_EQ(Mouse(), (Edges{true, true, true}))
      << "the click shows: pressed, held during its frame, released";
  ASSERT_EQ(Input::frameEvents().size(), 2u);
  EXPECT_EQ(Input::frameEvents()[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(Input::frameEvents()[1].kind, PointerEvent::Kind::Up);
  Frame();
  EXPECT_EQ(Mouse(), (Edges{false, false, false}));
  EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputTest, HeldAcrossFramesWithOneDownAndOneUp) {
  // Each step is an action, then one frame, then the flags expected in it. The steps build on each
  // other, so their order matters: the second press is ignored only because the button is still
  // held.
  const std::vector<std::pair<std::function<void()>, Edges>> steps = {
      {[this] { input.PointerDown(10, 10); }, {true, true, false}},
      {[] {}, {false, true, false}},
      {[this] { input.PointerMove(20, 10); }, {false, true, false}},
      {[this] { input.PointerDown(30, 10); }, {false, true, false}},  // a repeated press is no new edge
      {[this] { input.PointerUp(); }, {false, false, true}},
      {[] {}, {false, false, false}},
      {[this] { input.PointerUp(); }, {false, false, false}},  // a release without a press is no edge
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].first();
    Frame();
    EXPECT_EQ(Mouse(), steps[i].second);
  }
}

TEST_F(InputTest, PositionIsBottomLeftWithATopLeftFormAndStaysAfterRelease) {
  EXPECT_FALSE(Input::mousePresent());
  input.PointerDown(100, 20);  // host pixels, top-left origin
  Frame();
  EXPECT_TRUE(Input::mousePresent());
  // 720 - 20 = 700; the top-left form gives the host's value back unchanged.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 700, 0));
  EXPECT_EQ(Input::mousePositionTopLeft(), glm::vec3(100, 20, 0));
  input.PointerUp(300, 200);
  Frame();
  Frame();
  EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 520, 0)) << "the last position stays after the release";
  // Normalized positions are fractions of the screen from the top left: 0.5 * 1280 = 640 and 0.25
  // * 720 = 180.
  input.PointerDownNormalized(0.5, 0.25);
  Frame();
  EXPECT_EQ(Input::mousePositionTopLeft(), glm::vec3(640, 180, 0));
}

TEST_F(InputTest, MouseXIsThisFramesMovementTimesTheSensitivity) {
  input.PointerMove(100, 100);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "the first report is a position, not a movement";
  input.PointerMove(110, 100);
  input.PointerMove(130, 90);
  Frame();
  // Both moves in the frame add up, 100 to 110 to 130, which makes 30 pixels times the sensitivity
  // of 0.1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30 * 0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 10 * 0.1f) << "y up: moving up the screen is positive";
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement, no axis";
  // The jump from 130 to 600 must not count, but 600 becomes the new base: the release at 580 then
  // gives -20.
  input.PointerDown(600, 90);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a touch landing elsewhere is not movement";
  input.PointerUp(580, 90);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -20 * 0.1f) << "the release point counts";
  Input::mouseSensitivity = 1.0f;
  input.PointerMove(590, 90);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, KeysHaveEdgesForOneFrameAndAxesFromArrows) {
  input.KeyDown("left");
  Frame();
  EXPECT_EQ(Key("left"), (Edges{true, true, false}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // The host may repeat a key that is held; the key stays held and gets no second down edge.
  input.KeyDown("left");  // key repeat
  input.KeyDown("d");
  Frame();
  EXPECT_EQ(Key("left"), (Edges{false, true, false}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "left and right cancel";
  input.KeyUp("left");
  input.KeyUp("d");
  input.KeyDown("space");
  input.KeyUp("space");
  Frame();
  EXPECT_EQ(Key("left"), (Edges{false, false, true}));
  EXPECT_EQ(Key("space"), (Edges{true, true, true})) << "a tap within one frame";
  Frame();
  EXPECT_EQ(Key("space"), (Edges{false, false, false}));
  EXPECT_FALSE(Input::anyKey());
  // An unknown name is ignored: it neither becomes a key nor counts towards anyKeyDown.
  input.KeyDown("no such key");
  Frame();
  EXPECT_FALSE(Input::GetKey("no such key"));
  EXPECT_FALSE(Input::anyKeyDown());
}

// Ending a hold this way must look like a normal release, with one up edge for the pointer and for
// the key, so code waiting for the release still sees it.
TEST_F(InputTest, ReleaseAllEndsEveryHold) {
  input.PointerDown(1, 1);
  input.KeyDown("w");
  Frame();
  input.ReleaseAll();
  Frame();
  EXPECT_EQ(Mouse(), (Edges{false, false, true}));
  EXPECT_EQ(Key("w"), (Edges{false, false, true}));
}

// Tilt is kept within -1 to 1. NaN needs its own handling, since every ordered comparison with it
// is false and a plain clamp would let it through.
TEST_F(InputTest, TiltIsClampedAndNonNumbersAreLevel) {
  const std::vector<std::pair<float, float>> cases = {
      {0.3f, 0.3f}, {-1.7f, -1.0f}, {4.0f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const auto& [given, read] : cases) {
    input.SetTilt(given);
    Frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, read) << given;
  }
}

// Turning each index into its name and back catches duplicates: two indices sharing a name could
// not both be returned for it. Lookup is case-sensitive, so "left" is known and "Left" is not.
TEST(KeyNames, EveryNameIsDistinctAndFound) {
  for (int i = 0; i < kKeyCount; ++i) {
    const std::string_view name = KeyName(i);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(KeyIndex(name), i) << name;
  }
  for (const char* k : {"left", "right", "a", "d", "w", "s", "space", "escape"})
    EXPECT_TRUE(KeyIndex(k)) << k;
  EXPECT_FALSE(KeyIndex("Left"));
}

}  // namespace
}  // namespace rk::testing
