// A killed process loses nothing it wrote: a child writes keys in a loop and reports each one after the
// write returned; it is killed with SIGKILL at random moments (some during its open, most while writing),
// and every reported key must read back from the same file, which must never look damaged.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "platform/store/progress_store.h"
#include "platform/store/store_test_support.h"

namespace rk {
namespace {

namespace fs = std::filesystem;
using store_test::Bits;

constexpr int kKills = 24;

std::string IntKey(int32_t k) { return "i" + std::to_string(k); }
std::string FloatKey(int32_t k) { return "f" + std::to_string(k); }
std::string StringKey(int32_t k) { return "s'" + std::to_string(k); }
float FloatValue(int32_t k) { return static_cast<float>(k) * 0.37f; }
std::string StringValue(int32_t k) { return "rickshaw \"№" + std::to_string(k) + "\""; }

// The child: writes key after key from `first` on, reporting each index once its three writes returned.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int32_t first, int report_fd) {
  log::set_quiet(true);
  auto store = OpenSqliteStore(file);
  for (int32_t k = first; k < first + 1000000; ++k) {
    store->SetInt(IntKey(k), k);
    store->SetFloat(FloatKey(k), FloatValue(k));
    store->SetString(StringKey(k), StringValue(k));
    if (write(report_fd, &k, sizeof k) != sizeof k) _exit(3);
  }
  _exit(0);
}

// Reads reports into `last` until `deadline`, or with `until_first` until one more report arrived (or 10 s
// passed). Returns false at end of file.
bool ReadReports(int fd, int32_t& last, std::chrono::steady_clock::time_point deadline, bool until_first) {
  using Clock = std::chrono::steady_clock;
  const int32_t before = last;
  for (;;) {
    int wait_ms = 10000;
    if (!until_first) {
      const auto left_us =
          std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
      if (left_us <= 0) return true;
      wait_ms = static_cast<int>((left_us + 999) / 1000);
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return true;
    int32_t buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    // Each report is one 4-byte write, which a pipe delivers whole.
    for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(int32_t)); ++i) last = buffer[i];
    if (until_first && last != before) return true;
  }
}

TEST(StoreDurabilityTest, EveryReportedWriteSurvivesSigkill) {
  log::set_quiet(true);
  store_test::TempDir tmp;
  const fs::path file = tmp / "data" / "progress.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(300, 8000);

  int32_t committed = 0;  // keys [0, committed) have been reported
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(file, committed, fds[1]);
    }
    close(fds[1]);

    // Every fourth child is killed at a random moment after its start, possibly while it opens the file;
    // the others once they have committed something, a random few milliseconds into their writing.
    int32_t last = committed - 1;
    const bool any_moment = round % 4 == 0;
    if (!any_moment) ReadReports(fds[0], last, {}, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us(rng));
    ReadReports(fds[0], last, deadline, false);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    while (ReadReports(fds[0], last, {}, true)) {
    }
    close(fds[0]);
    if (!any_moment) ASSERT_GE(last, committed) << "the writer reported nothing before the kill";
    committed = last + 1;

    log::clear_recent();
    auto store = OpenSqliteStore(file);
    EXPECT_TRUE(log::recent().empty()) << log::recent().front();
    int missing = 0;
    for (int32_t k = 0; k < committed; ++k) {
      const bool ok = store->GetInt(IntKey(k), -1) == k &&
                      Bits(store->GetFloat(FloatKey(k))) == Bits(FloatValue(k)) &&
                      store->GetString(StringKey(k)) == StringValue(k);
      if (!ok && missing++ < 5) ADD_FAILURE() << "key " << k << " of " << committed << " was lost";
    }
    ASSERT_EQ(missing, 0);
  }
  EXPECT_GT(committed, kKills);
  RecordProperty("committed_keys", committed);
}

}  // namespace
}  // namespace rk
