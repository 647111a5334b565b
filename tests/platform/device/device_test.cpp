/*
 * Checks how address requests, vibration, quitting and the reported device facts pass through
 * Device's static state, and how programs are really started. The DeviceTest fixture resets that
 * state around each test and plugs in a launcher that only records, so no browser opens. OpenURL
 * judges the address first and hands an argument vector to the launcher only when the address is
 * accepted and the device is not headless; the outcome can be read back from the request list. The
 * ProcessLauncher tests leave Device aside and work with real processes and the real PATH.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/device/process_launcher.h"

namespace rk::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for a real launcher: it keeps the argument vector of each call, failed ones included,
// and answers with whatever succeed says. On failure it writes through why without a null check,
// so the caller must pass a valid string.
class RecordingLauncher : public ProgramLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* why) override {
    launched.push_back(argv);
    if (!succeed) *why = "no browser";
    return succeed;
  }
  std::vector<std::vector<std::string>> launched;
  bool succeed = true;
};

class DeviceTest : public ::testing::Test {
 protected:
  // Reset comes before SetLauncher so that each test starts from default state and then gets its
  // own launcher.
  void SetUp() override {
    log::set_quiet(true);
    Device::Reset();
    Device::SetLauncher(&launcher);
  }
  // Runs before the fixture's members are destroyed, so launcher still exists while Device is
  // being reset.
  void TearDown() override { Device::Reset(); }
  RecordingLauncher launcher;
};

TEST_F(DeviceTest, HeadlessRecordsEveryRequestAndStartsNothing) {
  ASSERT_TRUE(Device::headless()) << "headless until the desktop host says otherwise";
  EXPECT_TRUE(Device::OpenURL("https://example.com/privacy"));
  EXPECT_FALSE(Device::OpenURL("https://x.example/;touch /tmp/pwned"));
  EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
  EXPECT_TRUE(launcher.launched.empty());
  const auto requests = Device::openAddressRequests();
  ASSERT_EQ(requests.size(), 3u);
  // Accepted and launched are separate answers: the address passed the check, but headless mode
  // started nothing.
  EXPECT_TRUE(requests[0].accepted);
  EXPECT_FALSE(requests[0].launched);
  EXPECT_FALSE(requests[1].accepted);
  // The address holds both a semicolon and a space; the space is the reason given although the
  // semicolon comes first.
  EXPECT_EQ(requests[1].reason, "contains a space");
  EXPECT_EQ(requests[2].reason, "scheme 'javascript' is not allowed (only http, https and market)");
}

TEST_F(DeviceTest, OnTheDesktopOnlyAcceptedAddressesReachTheLauncherAsAnArgumentVector) {
  Device::SetHeadless(false);
  const std::vector<std::string> refused = {"https://x.example/;touch /tmp/pwned",
                                            "https://x.example/|sh",
                                            "https://x.example/$(id)",
                                            "https://x.example/`id`",
                                            "file:///etc/passwd",
                                            "javascript:alert(1)",
                                            "data:text/html,x"};
  for (const auto& a : refused) EXPECT_FALSE(Device::OpenURL(a)) << a;
  EXPECT_TRUE(launcher.launched.empty()) << "nothing ran for a refused address";
  const std::string store = "market://details?id=com.example.game";
  EXPECT_TRUE(Device::OpenURL(store));
  ASSERT_EQ(launcher.launched.size(), 1u);
  EXPECT_EQ(launcher.launched[0], (std::vector<std::string>{"xdg-open", store}));
  EXPECT_TRUE(Device::openAddressRequests().back().launched);
  // From here the launcher fails. OpenURL still returns true, since its result speaks only for the
  // address; the launcher's message ends up as the reason of the request.
  launcher.succeed = false;
  EXPECT_TRUE(Device::OpenURL("https://example.com")) << "accepted even if no browser starts";
  EXPECT_FALSE(Device::openAddressRequests().back().launched);
  EXPECT_EQ(Device::openAddressRequests().back().reason, "no browser");
}

TEST_F(DeviceTest, VibrationReachabilityAndSettings) {
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(Device::vibrationCount(), 2);
  Device::SetOnlineOverride(false);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
  Device::SetOnlineOverride(true);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Device::SetOnlineOverride(std::nullopt);
  const NetworkReachability detected = Device::internetReachability();
  // Compared with a second detection instead of a fixed value, because the machine running the
  // test may or may not have a network.
  EXPECT_EQ(detected, DetectReachability()) << "without an override the interfaces decide";
  EXPECT_EQ(Device::apiLevel(), 33);
  Device::SetApiLevel(27);
  EXPECT_EQ(Device::apiLevel(), 27);
  EXPECT_FALSE(Device::deviceModel().empty());
  EXPECT_GT(Device::systemMemorySize(), 0);
  Device::SetModelOverride("SM-J250F");
  Device::SetMemoryOverride(512);
  EXPECT_EQ(Device::deviceModel(), "SM-J250F");
  EXPECT_EQ(Device::systemMemorySize(), 512);
  // The flag is a global outside Device, so the test clears it by hand before and after Quit.
  Application::quitRequested = false;
  Device::Quit();
  EXPECT_TRUE(Application::quitRequested);
  Application::quitRequested = false;
}

// The real launcher: runs the program detached, with the arguments taken literally, and leaves no child.
TEST(ProcessLauncherTest, RunsWithoutAShellAndLeavesNoZombie) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("rk_launch_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A shell would split this at the semicolon and the bar and run the substitutions. It contains
  // no slash, so taken literally it is a single file name.
  const fs::path literal = dir / "a;b $(touch pwned) `x` | c";
  ProcessLauncher launcher;
  std::string why;
  ASSERT_TRUE(launcher.Launch({"touch", literal.string()}, &why)) << why;
  // With WNOHANG, waitpid gives 0 while a child is still running and a process id for one that has
  // ended; -1 with ECHILD means there is no child at all.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left to reap";
  EXPECT_EQ(errno, ECHILD);
  // The grandchild runs on its own; give it a moment to finish.
  for (int i = 0; i < 500 && !fs::exists(literal); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The polling above gives up after 500 waits of 10 ms, about five seconds, so a launch that
  // never creates the file fails here and does not hang.
  EXPECT_TRUE(fs::exists(literal)) << "the argument arrived as one literal file name";
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(launcher.Launch({"rk-no-such-program"}, &why));
  EXPECT_EQ(why, "rk-no-such-program not found");
  EXPECT_FALSE(launcher.Launch({}, &why));
  fs::remove_all(dir);
}

// A bare name is looked up in PATH, while a name with a slash is taken as a path and returned
// unchanged if it exists. An empty result means not found.
TEST(ProcessLauncherTest, FindsProgramsInPath) {
  EXPECT_FALSE(FindProgram("sh").empty());
  EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindProgram("/nonexistent/prog"), "");
  EXPECT_EQ(FindProgram(""), "");
}

}  // namespace
}  // namespace rk::testing
