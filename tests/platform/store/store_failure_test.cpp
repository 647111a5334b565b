// A store whose file cannot be written keeps every value in memory, logs the first failure only, never
// throws, and writes everything again once the file can be written. These tests run as root in CI, where
// permission bits do not stop writes, so the faults are made in ways root cannot bypass: a file-size limit
// (the kernel refuses to grow the log: the same errors as a full disk), another connection holding the
// write lock, the directory removed under the open store, a path blocked by a regular file, and, for the
// read-only directory, a child process that gives up root first.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/store/progress_store.h"
#include "platform/store/store_test_support.h"

namespace rk {
namespace {

namespace fs = std::filesystem;
using store_test::CountLogLines;
using store_test::QuietLogTest;
using store_test::TempDir;

constexpr const char* kSaveFailure = "cannot save to";

// Lowers the soft file-size limit for the lifetime of the object, with SIGXFSZ ignored so an oversize write
// fails with EFBIG instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::fflush(nullptr);
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

using StoreFailureTest = QuietLogTest;

TEST_F(StoreFailureTest, FullDiskKeepsValuesInMemoryLogsOnceAndCatchesUp) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  auto store = OpenSqliteStore(file);
  store->SetInt("Currency", 500);
  const std::string big(3000, 'v');
  {
    FileSizeLimit limit(fs::file_size(tmp / "progress.db-wal") + 8192);
    for (int i = 0; i < 40; ++i) {
      EXPECT_NO_THROW(store->SetString("note" + std::to_string(i), big + std::to_string(i)));
      EXPECT_NO_THROW(store->SetInt("Currency", 500 + i));
    }
    EXPECT_NO_THROW(store->DeleteKey("note0"));
    EXPECT_EQ(store->GetInt("Currency"), 539);
    EXPECT_EQ(store->GetString("note39"), big + "39");
    EXPECT_FALSE(store->HasKey("note0"));
    EXPECT_EQ(CountLogLines(kSaveFailure), 1) << "only the first failure is logged";
    EXPECT_EQ(log::recent().size(), 1u);
  }
  store->SetInt("Rate_Stars", 4);  // writing works again: everything is written
  store.reset();

  auto reopened = OpenSqliteStore(file);
  EXPECT_EQ(reopened->GetInt("Currency"), 539);
  EXPECT_EQ(reopened->GetString("note39"), big + "39");
  EXPECT_FALSE(reopened->HasKey("note0"));
  EXPECT_EQ(reopened->GetInt("Rate_Stars"), 4);
  EXPECT_EQ(CountLogLines(kSaveFailure), 1);
}

TEST_F(StoreFailureTest, WriteLockHeldElsewhereKeepsValuesAndCatchesUpAtCheckpoint) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  auto store = OpenSqliteStore(file);
  store->SetString("Policy", "yes");

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("Currency", 510);
  store->DeleteAll();
  store->SetInt("Currency", 520);
  store->SetFloat("SfxVol", 0.25f);
  EXPECT_EQ(store->GetInt("Currency"), 520);
  EXPECT_FALSE(store->HasKey("Policy"));
  EXPECT_EQ(CountLogLines(kSaveFailure), 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store->Checkpoint();  // the host's next scene load
  store.reset();
  auto reopened = OpenSqliteStore(file);
  EXPECT_EQ(reopened->GetInt("Currency"), 520);
  EXPECT_EQ(reopened->GetFloat("SfxVol"), 0.25f);
  EXPECT_FALSE(reopened->HasKey("Policy")) << "the erase that failed was caught up too";
  EXPECT_EQ(log::recent().size(), 1u);
}

TEST_F(StoreFailureTest, RemovedDirectoryIsRecreatedWithEveryValue) {
  TempDir tmp;
  const fs::path dir = tmp / "data";
  const fs::path file = dir / "progress.db";
  auto store = OpenSqliteStore(file);
  store->SetInt("Currency", 500);
  store->SetString("Policy", "yes");
  fs::remove_all(dir);

  store->SetInt("Currency", 505);
  store->SetFloat("MusicVol", 0.5f);
  EXPECT_EQ(CountLogLines("was removed or moved"), 1);
  EXPECT_EQ(log::recent().size(), 1u);
  store.reset();

  auto reopened = OpenSqliteStore(file);
  EXPECT_EQ(reopened->GetInt("Currency"), 505);
  EXPECT_EQ(reopened->GetString("Policy"), "yes") << "values written before the removal are saved again";
  EXPECT_EQ(reopened->GetFloat("MusicVol"), 0.5f);
  EXPECT_EQ(log::recent().size(), 1u);
}

TEST_F(StoreFailureTest, BlockedDirectoryKeepsRetryingAtCheckpoints) {
  TempDir tmp;
  const fs::path dir = tmp / "data";
  const fs::path file = dir / "progress.db";
  auto store = OpenSqliteStore(file);
  store->SetInt("Currency", 500);
  fs::remove_all(dir);
  store_test::WriteBytes(dir, "a file where the directory was");

  store->SetInt("Currency", 501);
  store->Checkpoint();
  EXPECT_EQ(store->GetInt("Currency"), 501);
  EXPECT_EQ(log::recent().size(), 1u);

  fs::remove(dir);
  store->Checkpoint();
  store.reset();
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("Currency"), 501);
}

struct BlockedPath {
  const char* name;
  const char* file;  // relative to the temporary directory; "blocker" is a regular file
};

class StoreBlockedPathTest : public ::testing::TestWithParam<BlockedPath> {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
  }
};

TEST_P(StoreBlockedPathTest, RunsInMemoryWithOneLogLine) {
  TempDir tmp;
  store_test::WriteBytes(tmp / "blocker", "not a directory");
  fs::create_directory(tmp / "a directory");
  std::unique_ptr<ProgressStore> store;
  ASSERT_NO_THROW(store = OpenSqliteStore(tmp / GetParam().file));
  ASSERT_NE(store, nullptr);
  store->SetInt("Currency", 500);
  store->SetString("Policy", "yes");
  store->DeleteKey("Policy");
  store->Checkpoint();
  EXPECT_EQ(store->GetInt("Currency"), 500);
  EXPECT_FALSE(store->HasKey("Policy"));
  const auto lines = log::recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
  EXPECT_EQ(store_test::ReadBytes(tmp / "blocker"), "not a directory") << "nothing is moved or overwritten";
}

INSTANTIATE_TEST_SUITE_P(Paths, StoreBlockedPathTest,
                         ::testing::Values(BlockedPath{"ParentIsAFile", "blocker/progress.db"},
                                           BlockedPath{"GrandparentIsAFile", "blocker/sub/progress.db"},
                                           BlockedPath{"FileIsADirectory", "a directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a read-only directory the saved progress is still read, and the run goes on in memory. The check runs
// in a child process that drops root (root ignores permission bits); it reports through its exit status.
TEST_F(StoreFailureTest, ReadOnlyDirectoryStillReadsTheSavedProgress) {
  TempDir tmp;
  const fs::path dir = tmp / "ro";
  const fs::path file = dir / "progress.db";
  {
    auto store = OpenSqliteStore(file);
    store->SetInt("Currency", 777);
    store->SetString("Policy", "yes");
  }
  fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                           fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    if (access(file.c_str(), R_OK) != 0) _exit(20);  // the temporary directory is closed to that user
    log::clear_recent();
    auto store = OpenSqliteStore(file);
    int status = 0;
    if (store->GetInt("Currency") != 777) status |= 1;
    if (store->GetString("Policy") != "yes") status |= 2;
    store->SetInt("Currency", 800);
    if (store->GetInt("Currency") != 800) status |= 4;
    if (CountLogLines("kept in memory only") != 1 || log::recent().size() != 1) status |= 8;
    store.reset();
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 20) GTEST_SKIP() << "the unprivileged user cannot reach " << file;
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: int lost, 2: string lost, 4: write not kept, 8: log lines, 10: setuid";
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("Currency"), 777) << "nothing was written to the read-only file";
}

}  // namespace
}  // namespace rk
