// The command line's values and combinations, the data directory's fallbacks and checks, and what a
// script or replay path may name.
#include "app/host_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "app/data_dir.h"
#include "app/script_file.h"
#include "support/temp_dir.h"

namespace rk {
namespace {

// Raw strings go through ReadCommandLine into a HostOptions, and CheckOptions then judges the
// filled options as a whole; both answer with a message that is empty on success. The data
// directory is handled in two steps as well: ResolveDataDir picks a path from the option and an
// environment lookup passed in as a function, and EnsureDataDir creates or checks that path on
// disk. ReadTextFile reports its reason through an out parameter. Most tests walk a table of named
// cases, with SCOPED_TRACE telling which row failed.
TEST(CommandLine, RefusesValuesThatDoNotMakeARun) {
  struct Case {
    const char* name;
    CommandLineValues values;
    bool headless;
    const char* option;  // the option the message names; nullptr: accepted
  };
  // Each of these helpers sets one string and leaves the rest at their defaults, so a refusal
  // comes from that value or from its mix with a default. The dt 1e-300 row is such a mix: its
  // message speaks of 5 seconds, which no row sets.
  const auto seconds = [](const char* v) {
    CommandLineValues c;
    c.seconds = v;
    return c;
  };
  const auto seed = [](const char* v) {
    CommandLineValues c;
    c.seed = v;
    return c;
  };
  const auto dt = [](const char* v) {
    CommandLineValues c;
    c.dt = v;
    return c;
  };
  // A directory given as an empty string differs from one not given: the other rows leave it unset
  // and can pass, this one is refused.
  CommandLineValues empty_dir;
  empty_dir.data_dir = "";
  CommandLineValues bench;
  bench.bench_fps = "3";
  const auto since = [](const char* v) {
    CommandLineValues c;
    c.first_frame_since = v;
    return c;
  };
  // Several rows sit on either side of a limit. Seed 18446744073709551615 is 2^64 - 1 and fits,
  // one more does not. 1e308 is still a finite double but far too many seconds, while 1e400 does
  // not even fit a double.
  const Case cases[] = {
      {"seconds 0", seconds("0"), true, nullptr},
      {"seconds 2.5", seconds("2.5"), true, nullptr},
      {"seconds 40000000", seconds("40000000"), true, nullptr},
      {"seconds -1", seconds("-1"), true, "--seconds"},
      {"seconds nan", seconds("nan"), true, "--seconds"},
      {"seconds inf", seconds("inf"), true, "--seconds"},
      {"seconds 1e308", seconds("1e308"), true, "--seconds"},
      {"seconds 1e400", seconds("1e400"), true, "--seconds"},
      {"seconds 5x", seconds("5x"), true, "--seconds"},
      {"dt 1e-300", dt("1e-300"), true, "--seconds 5 with --dt"},
      {"dt 0", dt("0"), true, "--dt"},
      {"dt 2", dt("2"), true, "--dt"},
      {"dt nan", dt("nan"), true, "--dt"},
      {"seed 0", seed("0"), true, nullptr},
      {"seed max", seed("18446744073709551615"), true, nullptr},
      {"seed -1", seed("-1"), true, "--seed"},
      {"seed 2^64", seed("18446744073709551616"), true, "--seed"},
      {"seed 1.5", seed("1.5"), true, "--seed"},
      {"seed +3", seed("+3"), true, "--seed"},
      {"empty data dir", empty_dir, true, "--data-dir"},
      {"bench headless", bench, true, "--bench-fps"},
      {"bench in the window", bench, false, nullptr},
      {"first frame since, window", since("1766649600123456789"), false, nullptr},
      {"first frame since, headless", since("1766649600123456789"), true, "--first-frame-since"},
      {"first frame since -5", since("-5"), false, "--first-frame-since"},
      {"first frame since 1.5", since("1.5"), false, "--first-frame-since"},
      {"first frame since empty", since(""), false, "--first-frame-since"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh options for each row, so nothing read by an earlier row carries over.
    HostOptions o;
    o.headless = c.headless;
    const std::string error = ReadCommandLine(c.values, &o);
    if (!c.option) {
      EXPECT_EQ(error, "");
    } else {
      // rfind from position 0 can match only at the very start, so the message has to begin with
      // the option, not just mention it.
      EXPECT_EQ(error.rfind(c.option, 0), 0u) << error;
    }
  }
  HostOptions o;
  CommandLineValues big;
  big.seed = "18446744073709551615";
  big.seconds = "40000000";
  ASSERT_EQ(ReadCommandLine(big, &o), "");
  EXPECT_EQ(o.seed, std::numeric_limits<uint64_t>::max());
  // 40000000 seconds at 60 steps a second give 2400000000 frames.
  EXPECT_EQ(FramesIn(o.seconds, o.dt), 2400000000u);  // past 2^31: counted in 64 bits
  // The options are still those of a window run, which this value needs: the table above refuses
  // it when headless. The number is odd and above 2^60, where doubles lie 256 apart, so a detour
  // through a double would change it and fail the comparison.
  ASSERT_EQ(ReadCommandLine(since("1766649600123456789"), &o), "");
  EXPECT_EQ(o.first_frame_since_ns, 1766649600123456789);
}

TEST(CommandLine, ChecksCombinationsAndTheClock) {
  struct Case {
    const char* name;
    HostOptions options;
    bool ok;
  };
  HostOptions headless;
  headless.headless = true;
  HostOptions shot = headless;
  shot.screenshot = "a.png";
  // Headless is not set here: replaying alone is enough to rule out a screenshot.
  HostOptions replay_shot;
  replay_shot.replay = "run.replay";
  replay_shot.screenshot = "a.png";
  HostOptions window_shot;
  window_shot.screenshot = "a.png";
  // Well formed, but no such day exists, so checking the pattern alone would let it through.
  HostOptions bad_date = headless;
  bad_date.clock = "2026-02-31";
  HostOptions offset = headless;
  offset.clock = "2026-12-22T10:00:00+05:00";
  HostOptions garbage = headless;
  garbage.clock = "garbage";
  // A signed 64-bit count of nanoseconds from 1970 reaches back only to September 1677, so this
  // time lies just outside it.
  HostOptions old = headless;
  old.clock = "1677-01-01T00:00:00Z";
  const Case cases[] = {
      {"plain", headless, true},
      {"screenshot headless", shot, false},
      {"screenshot replay", replay_shot, false},
      {"screenshot window", window_shot, true},
      {"31 February", bad_date, false},
      {"offset", offset, true},
      {"garbage clock", garbage, false},
      {"before 1678", old, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckOptions(c.options).empty(), c.ok) << CheckOptions(c.options);
  }
}

// These lookups replace the real environment, so the results do not depend on the machine running
// the test. They compare through string_view because == on two char pointers would compare
// addresses.
const char* NoEnv(const char*) { return nullptr; }
const char* OnlyHome(const char* name) { return std::string_view(name) == "HOME" ? "/home/ann" : nullptr; }
const char* XdgAndHome(const char* name) {
  if (std::string_view(name) == "XDG_DATA_HOME") return "/data";
  return std::string_view(name) == "HOME" ? "/home/ann" : nullptr;
}

TEST(DataDir, FallsBackOutsideTheWorkingDirectory) {
  // The order of preference is the given path, XDG_DATA_HOME, HOME, then the system's temporary
  // directory. Each call takes away the source that won before.
  EXPECT_EQ(ResolveDataDir("/given", XdgAndHome), "/given");
  EXPECT_EQ(ResolveDataDir("", XdgAndHome), "/data/rickshaw");
  EXPECT_EQ(ResolveDataDir("", OnlyHome), "/home/ann/.local/share/rickshaw");
  const std::filesystem::path fallback = ResolveDataDir("", NoEnv);
  EXPECT_EQ(fallback.parent_path(), std::filesystem::temp_directory_path());
  EXPECT_EQ(fallback.filename().string().rfind("rickshaw-", 0), 0u);
}

TEST(DataDir, CreatesOwnerOnlyAndRefusesWhatIsNoDirectory) {
  support::TempDir temp;
  std::string error, warning;
  // Neither level exists yet, so the missing parent has to be created too.
  const auto fresh = temp.path() / "a" / "b";
  ASSERT_TRUE(EnsureDataDir(fresh, &error, &warning)) << error;
  EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(warning, "");

  std::ofstream(temp.path() / "file") << "x";
  EXPECT_FALSE(EnsureDataDir(temp.path() / "file", &error, &warning));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  // A path below a regular file can never become a directory, so creating it has to fail as well.
  EXPECT_FALSE(EnsureDataDir(temp.path() / "file" / "below", &error, &warning));

  ::chmod(fresh.c_str(), 0777);
  // An existing directory open to others is still accepted, but with a warning, unlike the
  // refusals above.
  ASSERT_TRUE(EnsureDataDir(fresh, &error, &warning));
  EXPECT_NE(warning.find("other users"), std::string::npos) << warning;
}

TEST(ScriptFile, ReadsOnlyRegularFiles) {
  support::TempDir temp;
  const auto script = temp.path() / "run.scn";
  std::ofstream(script) << "frames 1\n";
  ::mkfifo((temp.path() / "fifo").c_str(), 0600);
  struct Case {
    std::string path;
    const char* why;  // nullptr: read
  };
  // The special files must be turned down before reading: /dev/zero never ends, and opening a FIFO
  // for reading normally blocks until a writer appears. The reasons are compared whole, so their
  // wording is fixed here.
  const Case cases[] = {
      {script.string(), nullptr},
      {temp.path().string(), "is a directory"},
      {"/dev/zero", "is not a regular file"},
      {(temp.path() / "fifo").string(), "is not a regular file"},
      {(temp.path() / "missing").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text, why;
    const bool read = ReadTextFile(c.path, &text, &why);
    EXPECT_EQ(read, c.why == nullptr);
    if (c.why)
      EXPECT_EQ(why, c.why);
    else
      EXPECT_EQ(text, "frames 1\n");
  }
}

}  // namespace
}  // namespace rk
