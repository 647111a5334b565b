// A level of the open map driven by the career autopilot, recorded and replayed: the recording carries its
// hold-button presses as commands and its clicks as pointer input, and the replay reproduces every
// frame's state hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/headless_host.h"
#include "platform/core/log.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace rk {
namespace {

class CareerReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { log::set_quiet(true); }
  int Replay() {
    HostOptions o = support::HeadlessOptions("");
    o.replay = file.string();
    return RunHeadless(o);
  }
  void Rewrite(const std::regex& pattern, const std::string& with) {
    ASSERT_TRUE(support::RewriteFirst(file, pattern, with)) << "nothing to change in " << file;
  }

  support::TempDir temp{"rk-career-replay"};
  const std::filesystem::path& dir = temp.path();
  const std::filesystem::path file = dir / "level.replay";
};

// Level 1 from its intro to the completion: the engine prompt clicked, the pick-up, the light, the drop.
TEST_F(CareerReplayTest, AnAutopilotLevelReplaysFrameForFrame) {
  const auto script = dir / "level1.scn";
  std::ofstream(script) << "set store Mode string \"Career\"\n"
                           "set store LevelSelect int 1\n"
                           "set store Rate_Stars int 5\n"
                           "restart\n"
                           "wait 56\n"
                           "expect event \"CAREAR LEVEL COMPLETED0\"\n";
  HostOptions o = support::HeadlessOptions((dir / "data").string(), "2");
  o.autopilot = true;
  o.online = false;
  o.script = script.string();
  o.record = file.string();
  ASSERT_EQ(RunHeadless(o), 0);
  const std::string text = support::ReadText(file);
  const std::regex hold("\\nc (\\d+) hold GasButton\\n");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(text, first, hold)) << "the autopilot's holds are in the recording";
  EXPECT_NE(text.find(" release GasButton\n"), std::string::npos);
  EXPECT_NE(text.find(" hold LeftButton\n"), std::string::npos);
  EXPECT_NE(text.find(" hold RightButton\n"), std::string::npos);
  EXPECT_EQ(Replay(), 0);

  // Without its first hold of the gas the rickshaw stands still: caught at the next frame.
  Rewrite(std::regex(first.str().substr(1)), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Replay(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the replay differs from the recording at frame"),
            std::string::npos);
}

}  // namespace
}  // namespace rk
