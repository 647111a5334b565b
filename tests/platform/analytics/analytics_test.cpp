/*
 * Logs events through Analytics and checks them in memory, in the JSON lines file of the data
 * directory and in the recent log messages. Analytics and the wall clock hold static state, so
 * SetUp clears the one and pins the other, and TearDown undoes both. Events are kept in memory
 * whether or not they can be written. A failing directory is reported once, and setting a good one
 * makes writing work again.
 */
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace rk::testing {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    Analytics::Clear();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("rk_analytics_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // With the clock pinned, time stamps can be compared as exact text.
    WallClock::Pin(*WallClock::ParseIso("2026-12-22T10:00:00Z"));
  }
  void TearDown() override {
    WallClock::Unpin();
    // Analytics lets go of the directory before it is deleted.
    Analytics::SetDataDirectory({});
    Analytics::Clear();
    fs::remove_all(dir);
  }
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    // The parser throws on a malformed line, so an event broken over two lines fails the test
    // here. A missing file gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  fs::path dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAndIsKept) {
  Analytics::SetDataDirectory(dir);
  EXPECT_EQ(Analytics::logFile(), dir / "analytics.jsonl");
  // The quote, backslash, newline and tab must be escaped, or one event would not stay one valid
  // line. The last name has a two-byte UTF-8 letter, which must come back unchanged.
  const std::vector<std::string> names = {"GameStarted", "CAREAR LEVEL 3",
                                          "quote \" back\\slash\nnewline\ttab", "caf\xc3\xa9"};
  for (const auto& n : names) Analytics::LogEvent(n);
  // A pinned clock moves only when told to: 10:00 plus two hours gives the 12:00 expected of the
  // last line.
  WallClock::Advance(std::chrono::hours(2));
  Analytics::LogEvent("GameStarted");

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_EQ(lines[i]["time"], "2026-12-22T10:00:00Z");
    EXPECT_EQ(lines[i].size(), 2u) << "time and event, nothing else";
  }
  EXPECT_EQ(lines.back()["time"], "2026-12-22T12:00:00Z");
  EXPECT_TRUE(Analytics::HasEvent("CAREAR LEVEL 3"));
  // Names are matched whole, so the start of a logged name does not count.
  EXPECT_FALSE(Analytics::HasEvent("CAREAR LEVEL"));
  EXPECT_EQ(Analytics::Count("GameStarted"), 2);
  ASSERT_EQ(Analytics::Events().size(), names.size() + 1);
  EXPECT_EQ(Analytics::Events()[1].name, "CAREAR LEVEL 3");
}

TEST_F(AnalyticsTest, InvalidTextIsReplacedNotFatal) {
  Analytics::SetDataDirectory(dir);
  Analytics::LogEvent("bad \xff byte");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The byte FF never occurs in UTF-8. It is replaced by U+FFFD, which is the three bytes EF BF
  // BD, and the text around it is kept.
  EXPECT_EQ(lines[0]["event"], "bad \xef\xbf\xbd byte");
}

TEST_F(AnalyticsTest, AFailingWriteKeepsTheGameGoingAndIsLoggedOnce) {
  // The parent of the log is a regular file: no write can succeed, even as root.
  const fs::path blocker = dir / "not_a_directory";
  // The temporary stream closes at the end of the statement, so the file is in place before it is
  // used as a directory.
  std::ofstream(blocker) << "x";
  Analytics::SetDataDirectory(blocker);
  Analytics::LogEvent("Play");
  Analytics::LogEvent("Play");
  EXPECT_EQ(Analytics::Count("Play"), 2) << "events are kept in memory";
  int reports = 0;
  for (const auto& line : log::recent())
    if (line.find("analytics: cannot write") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  Analytics::SetDataDirectory(dir);
  Analytics::LogEvent("Play");
  // Only the third event is in the file. The two that failed are not written later.
  EXPECT_EQ(Lines().size(), 1u) << "a good directory works again";
}

TEST_F(AnalyticsTest, TheLogIsCreatedOwnerOnly) {
  Analytics::SetDataDirectory(dir);
  // With an empty mask the system removes no permission bits, so 0600 can only come from the mode
  // the log was created with.
  const mode_t old_mask = ::umask(0);
  Analytics::LogEvent("GameStarted");
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "analytics.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Something planted in place of the log is never written through: a link is not followed, a FIFO is not
// waited on. The event is kept and the failure said once.
TEST_F(AnalyticsTest, ALinkOrFifoInPlaceOfTheLogIsRefused) {
  const fs::path victim = dir / "victim.txt";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"link to a file", [&](const fs::path& at) { fs::create_symlink(victim, at); }},
      {"dangling link", [&](const fs::path& at) { fs::create_symlink(dir / "created-through-link", at); }},
      {"FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  alarm(20);  // a blocking open would hang the test: end it instead
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim) << "untouched\n";
    const fs::path log_file = dir / "analytics.jsonl";
    // Removing a link removes the link itself and leaves its target alone, so the victim is still
    // there for the next case.
    fs::remove(log_file);
    c.plant(log_file);
    // Setting the directory again, even to the same path, allows a new report. Each case can
    // therefore expect exactly one message for its two failed writes.
    Analytics::SetDataDirectory(dir);
    log::clear_recent();
    Analytics::LogEvent("Play");
    Analytics::LogEvent("Play");
    EXPECT_TRUE(Analytics::HasEvent("Play"));
    std::ifstream in(victim);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "untouched");
    // Opening a dangling link for writing could create its target, so the target must not exist.
    EXPECT_FALSE(fs::exists(dir / "created-through-link"));
    ASSERT_EQ(log::recent().size(), 1u);
    EXPECT_NE(log::recent()[0].find("analytics: cannot write"), std::string::npos);
  }
  // Cancels the alarm, which would otherwise end the process during a later test.
  alarm(0);
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStayInMemory) {
  Analytics::SetDataDirectory({});
  Analytics::LogEvent("DailyRewardClaim");
  EXPECT_TRUE(Analytics::HasEvent("DailyRewardClaim"));
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

}  // namespace
}  // namespace rk::testing
