// The Setting screen's frame-rate row says what the governor is doing, and its switch is the player's,
// kept in the store; the governor's own choices never touch the store.
#include "frontend/control_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/frame_rate_governor.h"
#include "support/fresh_app_run.h"

namespace rk {
namespace {

// No test here runs a frame. They call Update or the toggle directly, so a changed text or store
// entry can only come from that call.
class ControlSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("SettingScreen");
    settings = o->AddComponent<ControlSettings>();
    settings->frameRateStatus = engine->CreateObject("Status")->AddComponent<Text>();
    settings->frameRateLabel = engine->CreateObject("Label")->AddComponent<Text>();
  }
  // Declared before engine, so the store outlives the objects that write to it.
  support::FreshAppRun run;
  std::unique_ptr<Engine> engine;
  ControlSettings* settings = nullptr;
};

TEST_F(ControlSettingsTest, TheStatusLineSaysWhatTheGovernorLowers) {
  struct Case {
    bool enabled;
    int steps;
    bool aa_off;
    int cap;
    int deep;
    float drawn;
    const char* status;
  };
  // The rows show which state wins. The switch being off hides everything else, and a cap replaces
  // the wording on size and anti-aliasing until a deep step brings the percentage back. The third
  // row draws at 0.5 with no scale steps and names no percentage, so the steps decide, not the
  // scale.
  const Case cases[] = {
      {true, 0, false, 0, 0, 1.0f, "On: nothing lowered"},
      {true, 2, false, 0, 0, 0.7f, "Active: drawing at 70% to hold 60 fps"},
      {true, 0, true, 0, 0, 0.5f, "Active: anti-aliasing off to hold 60 fps"},
      {true, 3, true, 0, 0, 0.5f, "Active: drawing at 50% and anti-aliasing off to hold 60 fps"},
      {true, 3, true, 30, 0, 0.5f, "Active: capped at a steady 30 fps"},
      {true, 3, true, 30, 1, 0.4f, "Active: capped at a steady 30 fps and drawing at 40%"},
      {false, 3, true, 30, 1, 1.0f, "Off: the picture keeps the quality's size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // These fields are static and keep their values between rows, so each row sets all six.
    AdaptiveFrameRate::enabled = c.enabled;
    AdaptiveFrameRate::scaleSteps = c.steps;
    AdaptiveFrameRate::antialiasOff = c.aa_off;
    AdaptiveFrameRate::frameCap = c.cap;
    AdaptiveFrameRate::deepSteps = c.deep;
    AdaptiveFrameRate::drawnScale = c.drawn;
    settings->Update();
    EXPECT_EQ(settings->frameRateStatus->text, c.status);
    EXPECT_EQ(settings->frameRateLabel->text, c.enabled ? "Hold 60 fps: ON" : "Hold 60 fps: OFF");
  }
}

TEST_F(ControlSettingsTest, TheSwitchIsStoredAndTheGovernorsChoicesAreNot) {
  AdaptiveFrameRate::scaleSteps = 2;
  AdaptiveFrameRate::frameCap = 30;
  // Still empty although two governor fields have just changed.
  EXPECT_TRUE(run.store().Entries().empty());
  // Relies on the switch starting on: the first toggle stores 0, the second stores 1.
  settings->ToggleAdaptiveFrameRate();
  EXPECT_FALSE(AdaptiveFrameRate::enabled);
  // The fallback of -1 differs from both stored values, so a missing key cannot pass for "off".
  EXPECT_EQ(run.store().GetInt(kAdaptiveFrameRateKey, -1), 0);
  EXPECT_EQ(run.store().Entries().size(), 1u);
  settings->ToggleAdaptiveFrameRate();
  EXPECT_TRUE(AdaptiveFrameRate::enabled);
  EXPECT_EQ(run.store().GetInt(kAdaptiveFrameRateKey, -1), 1);
}

}  // namespace
}  // namespace rk
