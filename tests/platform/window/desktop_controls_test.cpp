// The desktop loop's pure pieces: frame pacing, the display probe, and the keyboard's stand-ins for the
// phone's screen and tilt.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/display_probe.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/keyboard_controls.h"

namespace rk {
namespace {

TEST(FramePacerTest, DeadlinesStepByOnePeriodAndALateFrameMovesTheSchedule) {
  FramePacer p;
  EXPECT_DOUBLE_EQ(p.NextDeadline(10.0, 50), 10.02);
  EXPECT_DOUBLE_EQ(p.NextDeadline(10.021, 50), 10.04);  // on schedule: no drift from a late wake-up
  EXPECT_DOUBLE_EQ(p.NextDeadline(10.5, 50), 10.52);  // far behind: start again, no burst of catch-up frames
  EXPECT_DOUBLE_EQ(p.NextDeadline(11.0, -1), 11.0);   // unlimited
  EXPECT_DOUBLE_EQ(p.NextDeadline(11.0, 0), 11.0);
}

const char* Env(const char* name, const char* display, const char* wayland) {
  if (std::strcmp(name, "DISPLAY") == 0) return display;
  if (std::strcmp(name, "WAYLAND_DISPLAY") == 0) return wayland;
  return nullptr;
}

TEST(DisplayProbeTest, EitherVariableSetToSomethingMeansADisplay) {
  EXPECT_TRUE(HasDisplay([](const char* n) { return Env(n, ":0", nullptr); }));
  EXPECT_TRUE(HasDisplay([](const char* n) { return Env(n, nullptr, "wayland-0"); }));
  EXPECT_FALSE(HasDisplay([](const char* n) { return Env(n, nullptr, nullptr); }));
  EXPECT_FALSE(HasDisplay([](const char* n) { return Env(n, "", ""); }));
}

TEST(KeyboardControlsTest, TiltKeysSetTheTiltAndShiftedArrowsDoNotAlsoSteer) {
  KeyboardControls k;
  EXPECT_EQ(k.OnKey("Q", true, {}).tilt, -1.0f);
  EXPECT_EQ(k.OnKey("Q", false, {}).tilt, 0.0f);
  const KeyAction shifted = k.OnKey("Right", true, KeyMods{true, false, false});
  EXPECT_EQ(shifted.tilt, 1.0f);
  EXPECT_EQ(shifted.key, "");  // a tilt does not also reach the controls' Right
  EXPECT_EQ(k.OnKey("E", true, {}).key, "e");
  EXPECT_EQ(k.OnKey("Left", true, {}).key, "left");  // unshifted: the controls' key
}

TEST(KeyboardControlsTest, DrivingKeysAreKeysAndFunctionKeysAreHostActions) {
  KeyboardControls k;
  for (const char* key : {"W", "S", "Space", "Escape"}) {
    const KeyAction a = k.OnKey(key, true, {});
    EXPECT_FALSE(a.tilt) << key;
    EXPECT_EQ(a.host, KeyAction::Host::None) << key;
  }
  EXPECT_EQ(k.OnKey("Escape", true, {}).key, "escape");
  EXPECT_EQ(k.OnKey("F1", true, {}).host, KeyAction::Host::ToggleInspector);
  EXPECT_EQ(k.OnKey("F11", true, {}).host, KeyAction::Host::ToggleFullscreen);
  EXPECT_EQ(k.OnKey("F11", false, {}).host, KeyAction::Host::None);
  EXPECT_EQ(k.OnKey("F12", true, {}).host, KeyAction::Host::Screenshot);
}

}  // namespace
}  // namespace rk
