// Scenario lines on the game's own records and object arguments: what a wrong field, an index past the end
// or an argument that names nothing reports, with its line and exit status (1 a failed expectation, 2 bad
// usage).
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_runner.h"
#include "support/game_harness.h"

namespace rk {
namespace {

struct Case {
  const char* script;
  ScenarioOutcome::Status status;
  int line;
  const char* message;
};

// Builds a new game on each call, so the objects changed by one case are not the ones the next
// case reads.
ScenarioOutcome RunOn(const std::string& scene, const std::string& text) {
  support::GameHarness game(support::HeadlessOptions("", scene));
  EXPECT_TRUE(game.started());
  auto parsed = scenario::Parse(text);
  const auto* script = std::get_if<scenario::Script>(&parsed);
  // Non-fatal, because an ASSERT cannot be used in a function that returns a value; the next line
  // handles the null.
  EXPECT_NE(script, nullptr);
  if (!script) return {};
  // Declared after game, so it is destroyed before the app and loop it was given.
  ScenarioRunner runner(game.app(), game.loop());
  return runner.Run(*script);
}

void Check(const std::string& scene, const Case& c) {
  // Adds the script to the failures reported below, including those raised inside RunOn.
  SCOPED_TRACE(c.script);
  const ScenarioOutcome out = RunOn(scene, c.script);
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.line, c.line);
  EXPECT_EQ(out.message, c.message);
}

using Status = ScenarioOutcome::Status;

TEST(ScenarioRecords, MenuRewardTableErrorsNameTheLineAndTheProblem) {
  const Case cases[] = {
      {"frames 1\nexpect DailyReward.rewards[9].coins == 100\n", Status::Failed, 2,
       "expected DailyReward.rewards[9].coins: DailyReward.rewards[9]: index 9 is past the end of "
       "DailyReward.rewards (7 elements)"},
      {"frames 1\nexpect DailyReward.rewards[2].coins == 100\n", Status::Failed, 2,
       "expected DailyReward.rewards[2].coins == 100, got 200"},
      {"frames 1\nset DailyReward.rewards[0].coinz 5\n", Status::Error, 2,
       "DailyReward.rewards[0]: DailyRewardInfo has no field 'coinz' (its fields: coins, sprite, dayDetails, "
       "rewardsTxt)"},
      {"frames 1\nset DailyReward.rewards[7].coins 5\n", Status::Error, 2,
       "DailyReward.rewards[7]: index 7 is past the end of DailyReward.rewards (7 elements)"},
      {"frames 1\nset DailyReward.rewards[0].coins \"lots\"\n", Status::Error, 2,
       "DailyReward.rewards[0].coins is int, got string \"lots\""},
      {"frames 1\nset DailyReward.rewards[0].coins 5\nexpect DailyReward.rewards[0].coins == 5\n",
       Status::Passed, 0, ""},
  };
  for (const Case& c : cases) Check("1", c);
}

TEST(ScenarioRecords, ObjectArgumentsThatNameNothingAreRefused) {
  // A bare ghost could be an object or a type, and its message names both; a quoted name can only
  // be an object. Arguments are counted from 1.
  const Case cases[] = {
      {"frames 1\ncall ObjectPool.addToStorage ghost \"10\"\n", Status::Error, 2,
       "ObjectPool.addToStorage argument 1: no object or type named 'ghost'"},
      {"frames 1\ncall ObjectPool.addToStorage \"ghost car\" \"10\"\n", Status::Error, 2,
       "ObjectPool.addToStorage argument 1: no object named 'ghost car'"},
      {"frames 1\ncall ObjectPool.addToStorage ObjectPool.cars[0].template \"10\"\n", Status::Error, 2,
       "ObjectPool.addToStorage argument 1: ObjectPool.cars[0].template is string, not an object"},
      {"frames 1\ncall ObjectPool.addToStorage \"10\" CarSpawner\n", Status::Error, 2,
       "ObjectPool.addToStorage argument 2 must be string, got the name CarSpawner"},
      // A parked copy reached by its path goes back to its kind's storage once, not twice.
      {"frames 1\ncall ObjectPool.addToStorage ObjectPool.cars[2].storage[0] \"12\"\n"
       "expect ObjectPool.cars[2].storage == 6\n",
       Status::Passed, 0, ""},
  };
  for (const Case& c : cases) Check("3", c);
}

}  // namespace
}  // namespace rk
