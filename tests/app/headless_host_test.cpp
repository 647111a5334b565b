/*
 * Runs whole scenarios through the headless host and checks the exit status it returns, along with
 * the dump and the error text it leaves. Each test adjusts one shared set of options, writes a
 * script to a temporary directory and starts a run with both. A status of 0 means the script
 * passed, 1 that an expectation failed, and 2 that the script or the options could not be used.
 * The data directory stays the same for all runs of a test.
 */
#include "app/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"

namespace rk {
namespace {

class HeadlessHostTest : public ::testing::Test {
 protected:
  void SetUp() override { log::set_quiet(true); }

  // Replaces the script and points options.script at it, so a test that wants another script path
  // must call RunHeadless itself. The stream is a temporary: it closes at the end of its
  // statement, and the file is complete before the host reads it.
  int RunScript(const std::string& text) {
    const auto path = dir / "script.scn";
    std::ofstream(path) << text;
    options.script = path.string();
    return RunHeadless(options);
  }

  // The order matters: dir refers to temp's path and options is built from dir, and members are
  // initialized in the order they are declared.
  support::TempDir temp{"rk-host"};
  const std::filesystem::path& dir = temp.path();
  HostOptions options = support::HeadlessOptions((dir / "data").string());
};

TEST_F(HeadlessHostTest, ExitStatusTellsPassFailAndMalformed) {
  struct Case {
    const char* script;
    int status;
  };
  // The misspelt command and the unknown type give 2, not 1, although both stand in a script. In
  // the last case quit ends the run before an expectation that would fail, so the status is 0.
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

// The key holds quotes and the value letters outside ASCII; both must come through the script, the
// store across a restart, and the JSON dump unchanged.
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
  // Put back to a usable step, so that the unknown scene alone is to blame for the next status.
  options.dt = 1.0 / 60;
  options.scene = "NoSuchScene";
  EXPECT_EQ(RunScript("frames 1\n"), 2);
  options.scene = "";
  options.script = (dir / "missing.scn").string();
  EXPECT_EQ(RunHeadless(options), 2);
  // A directory exists but cannot be read as a script, so it is refused like the missing file.
  options.script = dir.string();
  EXPECT_EQ(RunHeadless(options), 2);
}

TEST_F(HeadlessHostTest, RefusesWhatCannotBeDoneBeforeTheRunAndSaysWhy) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the directory is
    // passed in instead.
    void (*set)(HostOptions&, const std::filesystem::path& dir);
    const char* script;
    const char* message;
  };
  // In the first clock case the pinned time is accepted and the script's own clock line moves it
  // too far; in the second the pinned time is already outside.
  const Case cases[] = {
      {"unknown scene", [](HostOptions& o, const auto&) { o.scene = "Nowhere"; }, "frames 1\n",
       "no scene \"Nowhere\"; the scenes are 0 \"BootScene\", 1 \"MainMenuScene\", "},
      {"dump into no directory",
       [](HostOptions& o, const auto& d) { o.dump = (d / "no" / "x.json").string(); }, "frames 1\n",
       "--dump"},
      {"dump onto a directory", [](HostOptions& o, const auto& d) { o.dump = d.string(); }, "frames 1\n",
       "is a directory"},
      {"clock moved out of range", [](HostOptions& o, const auto&) { o.clock = "2261-06-01T00:00:00Z"; },
       "clock +8784\n", "leaves the clock's range"},
      {"pinned clock out of range", [](HostOptions& o, const auto&) { o.clock = "2262-06-01T00:00:00Z"; },
       "frames 1\n", "--clock"},
      {"screenshot headless", [](HostOptions& o, const auto&) { o.screenshot = "a.png"; }, "frames 1\n",
       "--screenshot needs the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same options; without the copy a bad scene or dump path would
    // carry over and fail the next case for the wrong reason.
    HostOptions saved = options;
    c.set(options, dir);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunScript(c.script), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    options = saved;
  }
}

TEST_F(HeadlessHostTest, LosingTheFocusOutsideARunChangesNothing) {
  // The word after focus must be true or false; "maybe" makes the script malformed, hence 2.
  EXPECT_EQ(RunScript("frames 2\nfocus false\nexpect GameClock.timeScale == 1.0\nfocus true\nfocus maybe\n"),
            2);
  EXPECT_EQ(RunScript("frames 2\nfocus false\nfocus true\nexpect GameClock.timeScale == 1.0\n"), 0);
}

}  // namespace
}  // namespace rk
