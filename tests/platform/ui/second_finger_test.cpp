// A second finger on the screen presses its own control while the pointer holds another: the career's gas
// under one thumb and the steering under the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_trigger.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class SecondFingerTest : public UiTest {
 protected:
  // Builds a 150 x 150 control with no Button, only a trigger that writes to the shared log, so
  // the order of events across controls can be checked. `name` is captured by value because the
  // listeners outlive this call.
  void MakeHold(const std::string& name, glm::vec2 centre) {
    GameObject* o = MakeElement(name, canvas, centre, {150, 150});
    o->AddComponent<Image>();
    auto* t = o->AddComponent<EventTrigger>();
    t->onPointerDown.AddListener([this, name] { log.push_back(name + " down"); });
    t->onPointerUp.AddListener([this, name] { log.push_back(name + " up"); });
  }
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    MakeHold("LeftButton", {110, 110});
    MakeHold("GasButton", {1170, 110});
  }
  GameObject* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(SecondFingerTest, TwoFingersHoldTwoControlsAndLiftThemIndependently) {
  Press({110, 110});
  // Press takes canvas positions, but the second finger is fed in host pixels, so its position has
  // to be converted first.
  const glm::vec2 gas = HostPixels({1170, 110});
  input->SecondFingerDown(gas.x, gas.y);
  Frame();
  // Both presses arrive in the same frame, and the pointer's is handled before the second
  // finger's.
  EXPECT_EQ(log, (std::vector<std::string>{"LeftButton down", "GasButton down"}));
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::secondFingerHeld());
  Release({110, 110});  // the steering thumb lifts; the gas stays down
  Frame();
  EXPECT_EQ(log.back(), "LeftButton up");
  EXPECT_TRUE(Input::secondFingerHeld());
  EXPECT_EQ(Input::touchCount(), 1);
  input->SecondFingerUp();
  Frame();
  EXPECT_EQ(log.back(), "GasButton up");
  // Exactly two downs and two ups: lifting one finger must not send an extra event to the other
  // control.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(SecondFingerTest, TheSecondFingerNeverMovesThePointer) {
  Press({110, 110});
  Frame();
  // Taken after the press has been processed, so any later difference can only come from the
  // second finger.
  const glm::vec3 before = Input::mousePosition();
  const glm::vec2 gas = HostPixels({1170, 110});
  input->SecondFingerDown(gas.x, gas.y);
  // The finger lands and slides 40 pixels within one frame. Its own position must show the slide,
  // while the mouse position and the "Mouse X" axis show nothing.
  input->SecondFingerMove(gas.x - 40.0f, gas.y);
  Frame();
  EXPECT_EQ(Input::mousePosition(), before);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::secondFingerPosition().x, gas.x - 40.0f);
}

TEST_F(SecondFingerTest, ReleaseAllLiftsTheSecondFingerToo) {
  const glm::vec2 gas = HostPixels({1170, 110});
  input->SecondFingerDown(gas.x, gas.y);
  Frame();
  // No pointer press comes before this, so the second finger also works alone. ReleaseAll has to
  // deliver the up event, or the control would stay held.
  input->ReleaseAll();
  Frame();
  EXPECT_FALSE(Input::secondFingerHeld());
  EXPECT_EQ(log, (std::vector<std::string>{"GasButton down", "GasButton up"}));
}

}  // namespace
}  // namespace rk::testing
