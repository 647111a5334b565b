#include "app/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace rk {
namespace {

class HeadlessHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    dir = std::filesystem::temp_directory_path() /
          ("rk-host-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.headless = true;
    options.quiet = true;
    options.data_dir = (dir / "data").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int RunScript(const std::string& text) {
    const auto path = dir / "script.scn";
    std::ofstream(path) << text;
    options.script = path.string();
    return RunHeadless(options);
  }

  std::filesystem::path dir;
  HostOptions options;
};

TEST_F(HeadlessHostTest, ExitStatusTellsPassFailAndMalformed) {
  struct Case {
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"frames 3\nexpect scene 0\n", 0},
      {"expect scene 5\n", 1},
      {"set store Tries int 3\nexpect store Tries == 4\n", 1},
      {"expect store Missing present\n", 1},
      {"wiat 3\n", 2},
      {"call NoSuchType.Go\n", 2},
      {"frames 1\nquit\nexpect scene 5\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunScript(c.script), c.status);
  }
}

TEST_F(HeadlessHostTest, StoreSurvivesRestartAndDumpShowsIt) {
  options.dump = (dir / "state.json").string();
  EXPECT_EQ(
      RunScript(
          "set store \"it's \\\"ok\\\"\" string \"naïve ✓\"\nrestart\nexpect store \"it's \\\"ok\\\"\" == "
          "\"naïve ✓\"\nset store Coins int 7\n"),
      0);
  std::ifstream in(options.dump);
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["scene"]["index"], 0);
  EXPECT_EQ(j["store"]["Coins"], 7);
  EXPECT_EQ(j["store"]["it's \"ok\""], "naïve ✓");
  EXPECT_TRUE(j["objects"].is_array());
}

TEST_F(HeadlessHostTest, BadUsage) {
  options.dt = 0;
  EXPECT_EQ(RunScript("frames 1\n"), 2);
  options.dt = 1.0 / 60;
  options.scene = "NoSuchScene";
  EXPECT_EQ(RunScript("frames 1\n"), 2);
  options.scene = "";
  options.script = (dir / "missing.scn").string();
  EXPECT_EQ(RunHeadless(options), 2);
}

}  // namespace
}  // namespace rk
