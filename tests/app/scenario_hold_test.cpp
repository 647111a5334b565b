// `hold NAME` / `release NAME` press and lift on-screen hold buttons by name, each like a finger of its own.
#include <gtest/gtest.h>

#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/event_trigger.h"
#include "support/game_harness.h"

namespace rk {
namespace {

// Counts presses and tells whether it is held, like the career's gas and brake pedals.
class HoldProbe : public Component {
 public:
  // The count tells a second press from one long hold, which the flag alone cannot.
  int presses = 0;
  bool held = false;
  void Awake() override {
    // The trigger has to be on the object before this runs, so the scene builder adds it ahead of
    // the probe.
    auto* trigger = gameObject().GetComponent<EventTrigger>();
    trigger->onPointerDown.AddListener([this] { ++presses, held = true; });
    trigger->onPointerUp.AddListener([this] { held = false; });
  }
};

// Registering the fields by name is what lets a script read them, as in "expect Gas.held == true".
RK_REGISTER(HoldProbe) {
  r.field("presses", &HoldProbe::presses);
  r.field("held", &HoldProbe::held);
}

constexpr int kHoldScene = 95;

void BuildHoldScene(Engine& e) {
  for (const char* name : {"Gas", "Brake"}) {
    GameObject* o = e.CreateObject(name);
    o->AddComponent<EventTrigger>();
    o->AddComponent<HoldProbe>();
  }
  // An inactive object without a trigger, for the case where a name exists but cannot be held.
  e.CreateObject("Idle")->SetActive(false);
}

// A headless game on the hold-button scene, and a runner for scripts against it.
class ScenarioHoldTest : public ::testing::Test {
 protected:
  // The scene is registered before it is loaded, and one frame runs before the active index is
  // checked.
  void SetUp() override {
    ASSERT_TRUE(game.started());
    SceneManager::Register(kHoldScene, "HoldTest", &BuildHoldScene);
    SceneManager::LoadScene(kHoldScene);
    game.Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), kHoldScene);
  }

  ScenarioOutcome::Status RunScript(const std::string& text) {
    auto parsed = scenario::Parse(text);
    const auto* script = std::get_if<scenario::Script>(&parsed);
    // A script that does not parse gives Error, so a typo cannot pass for the Failed that a test
    // expects.
    if (!script) return ScenarioOutcome::Status::Error;
    // The runner is new for each script but the game is shared, so scene state carries over
    // between calls in one test.
    ScenarioRunner runner(game.app(), game.loop());
    return runner.Run(*script).status;
  }

  support::GameHarness game{support::HeadlessOptions("")};
};

// Gas is held, released and held again, giving 2 presses, while Brake stays at 1. Releasing Brake
// must leave Gas held.
TEST_F(ScenarioHoldTest, HoldsSeveralButtonsAtOnceAndReleasesEachByName) {
  EXPECT_EQ(RunScript("frames 1\n"
                      "hold Gas\n"
                      "hold Brake\n"
                      "frames 2\n"
                      "expect Gas.held == true\n"
                      "expect Brake.held == true\n"
                      "release Brake\n"
                      "expect Brake.held == false\n"
                      "expect Gas.held == true\n"
                      "release Gas\n"
                      "hold Gas\n"
                      "expect Gas.HoldProbe.presses == 2\n"
                      "expect Brake.HoldProbe.presses == 1\n"),
            ScenarioOutcome::Status::Passed);
}

// Throttle does not exist and Idle is inactive. All three scripts parse and fail only when run,
// release included.
TEST_F(ScenarioHoldTest, AButtonThatCannotBeHeldFailsTheRun) {
  for (const char* script :
       {"frames 1\nhold Throttle\n", "frames 1\nhold Idle\n", "frames 1\nrelease Idle\n"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(RunScript(script), ScenarioOutcome::Status::Failed);
  }
}

}  // namespace
}  // namespace rk
