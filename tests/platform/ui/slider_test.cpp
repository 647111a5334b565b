/*
 * Exercises a slider from code, by property name, with the pointer, and through the fill rectangle
 * that displays its value. The tests get their slider from MakeSlider, whose listener appends each
 * notified value to `seen`, so order and number of notifications can be checked along with the
 * final value. Pointer positions are canvas units; the fixture turns them into host pixels for the
 * input system, and a frame must run before the slider's reaction is checked.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/registry.h"
#include "ui_fixture.h"

namespace rk::testing {
namespace {

class SliderTest : public UiTest {
 protected:
  // A slider 400 wide from x = 440 to 840, centred at y = 360.
  Slider* MakeSlider() {
    GameObject* o = MakeElement("Music", MakeCanvas("Canvas"), {640, 360}, {400, 40});
    o->AddComponent<Image>();
    Slider* s = o->AddComponent<Slider>();
    s->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
    return s;
  }
  std::vector<float> seen;
};

struct SetCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndRoundedForWholeNumbers) {
  const std::vector<SetCase> cases = {
      {0, 1, false, 0.25f, 0.25f},   {0, 1, false, 1.5f, 1.0f},    {0, 1, false, -3.0f, 0.0f},
      {0, 100, false, 55.5f, 55.5f}, {0, 100, true, 55.4f, 55.0f}, {0, 100, true, 55.6f, 56.0f},
      {-10, 10, false, -20, -10},    {5, 5, false, 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    Slider* s = MakeSlider();
    // The maximum goes first so the range never inverts: for 5..5, a minimum of 5 would otherwise
    // sit above the default maximum of 1.
    s->SetMaxValue(c.max);
    s->SetMinValue(c.min);
    s->SetWholeNumbers(c.whole);
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
    // Each case builds a new tree under the same names, so both objects must go before the next
    // one starts.
    engine->DestroyImmediate(&s->gameObject());
    engine->DestroyImmediate(engine->Find("Canvas"));
  }
}

TEST_F(SliderTest, ListenersRunOnEveryChangeFromCodeOrByName) {
  Slider* s = MakeSlider();
  s->SetValue(0.5f);
  s->SetValue(0.5f);  // no change
  s->SetValue(2.0f);  // clamped to 1
  s->SetValue(3.0f);  // still 1: no change
  s->SetValueWithoutNotify(0.2f);
  s->SetValue(std::nanf(""));  // ignored
  EXPECT_FLOAT_EQ(s->value(), 0.2f);
  EXPECT_TRUE(Registry::Set(s, *Registry::Find("Slider"), "value", 0.7f).ok);
  s->SetMaxValue(0.5f);  // the value moves into the new range: a change
  // The silent 0.2 is absent although the value took it, which is why 0.7 and then 0.5 both count
  // as changes.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.7f, 0.5f}));
  EXPECT_FLOAT_EQ(std::get<float>(Registry::Get(s, *Registry::Find("Slider"), "value").value), 0.5f);
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointerUntilRelease) {
  Slider* s = MakeSlider();
  Press({540, 360});  // a quarter of the way along
  Frame();
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  Move({740, 300});  // three quarters; leaving the slider vertically keeps dragging
  Frame();
  EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
  Move({2000, 300});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1.0f) << "clamped at the end";
  Release({2000, 300});
  Frame();
  Move({440, 360});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1.0f) << "no drag after the release";
  // One notification each for 0.25, 0.75 and 1.0; the release at the end and the move after it add
  // none.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SliderTest, ANonInteractableSliderDoesNotMoveAndACollapsedOneIsSafe) {
  Slider* s = MakeSlider();
  s->interactable = false;
  Press({540, 360});
  Move({740, 360});
  Release({740, 360});
  // Press, move and release all arrive before this single frame.
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
  s->interactable = true;
  s->GetComponent<RectTransform>()->sizeDelta = {0, 40};
  s->SetValueFromPointer({640, 360});
  EXPECT_FLOAT_EQ(s->value(), 0.0f) << "a zero-width slider ignores the pointer";
}

TEST_F(SliderTest, FillFollowsTheValue) {
  Slider* s = MakeSlider();
  GameObject* fill = MakeElement("Fill", &s->gameObject(), {0, 0}, {0, 0});
  s->fillRect = fill->GetComponent<RectTransform>();
  s->SetValue(0.3f);
  // Read without running a frame: SetValue itself moves the anchor. In the default 0..1 range the
  // value equals the filled fraction.
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.3f);
  EXPECT_FLOAT_EQ(s->fillRect->anchorMin.x, 0.0f);
}

}  // namespace
}  // namespace rk::testing
