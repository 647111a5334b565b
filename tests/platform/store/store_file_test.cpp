// The file store's on-disk contract: where and how the file is created, its table, its journal, and what
// Checkpoint() does.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/store/progress_store.h"
#include "platform/store/store_test_support.h"

namespace rk {
namespace {

namespace fs = std::filesystem;
using store_test::QuietLogTest;
using store_test::TempDir;

// Opens `file` directly and returns the first column of every row of `sql`.
std::vector<std::string> Query(const fs::path& file, const char* sql) {
  // An open or prepare that fails yields an empty list, so the caller's comparison fails instead
  // of the helper. The read-only flag also means a missing file is not created by the check.
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        // SQLite converts integers to text here, so a count of 20 arrives as "20". The pointer is
        // valid only until the next step, hence the copy, and SQL NULL gives a null pointer.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rows.emplace_back(text ? text : "NULL");
      }
    sqlite3_finalize(st);
  }
  // SQLite can hand back a handle even when the open fails, so the close sits outside the success
  // branch.
  sqlite3_close(db);
  return rows;
}

// Treats a missing file like an empty one, because SQLite may either truncate the write-ahead log
// or delete it once its content is folded in.
uintmax_t SizeOrZero(const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

using StoreFileTest = QuietLogTest;

TEST_F(StoreFileTest, CreatesMissingDirectoriesOwnerOnly) {
  TempDir tmp;
  const fs::path file = tmp / "data" / "rickshaw" / "progress.db";
  // The temporary store is destroyed at the end of this statement, so the checks below look at a
  // closed store.
  OpenSqliteStore(file)->SetInt("Currency", 500);
  for (const fs::path& dir : {tmp / "data", tmp / "data" / "rickshaw"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(log::recent().empty()) << "a clean first open logs nothing";
}

TEST_F(StoreFileTest, CreatesItsFilesOwnerOnly) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  // A zero mask strips no permission bits, so the 0600 expected below has to come from the store
  // itself. The mask belongs to the whole process and is put back right after the open.
  const mode_t old_mask = ::umask(0);  // the most permissive a user could have
  auto store = OpenSqliteStore(file);
  ::umask(old_mask);
  store->SetInt("Currency", 500);
  // The store must still be open here: SQLite normally deletes the -wal and -shm files when the
  // last connection closes.
  for (const fs::path& f : {file, tmp / "progress.db-wal", tmp / "progress.db-shm"}) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
  }
}

// Other users who can write to the directory can replace the progress file: said once, and the game goes on.
TEST_F(StoreFileTest, WarnsOnceAboutADirectoryOthersCanWrite) {
  struct Case {
    fs::perms mode;
    int warnings;
  };
  // Modes 0777 and 0770 let others replace files and must warn. With the sticky bit (1777) others
  // cannot rename or remove files they do not own, and 0741 gives write permission to the owner
  // only, so both stay silent.
  const Case cases[] = {{fs::perms::all, 1},
                        {fs::perms::owner_all | fs::perms::group_all, 1},
                        {fs::perms::all | fs::perms::sticky_bit, 0},
                        {fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec, 0}};
  for (const Case& c : cases) {
    TempDir tmp;
    fs::permissions(tmp.path(), c.mode);
    log::clear_recent();
    // Two separate opens, writing 500 and then 501, must together produce at most the one warning.
    for (int run = 0; run < 2; ++run) OpenSqliteStore(tmp / "progress.db")->SetInt("Currency", 500 + run);
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(store_test::CountLogLines("can be written by other users"), c.warnings);
    // The total must equal the warning count too, so no other line may appear.
    EXPECT_EQ(log::recent().size(), static_cast<size_t>(c.warnings));
    EXPECT_EQ(OpenSqliteStore(tmp / "progress.db")->GetInt("Currency"), 501);
    EXPECT_EQ(fs::status(tmp.path()).permissions(), c.mode) << "the player's directory is left as it is";
  }
}

TEST_F(StoreFileTest, WritesOneRowPerKeyInWriteAheadLogMode) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  auto store = OpenSqliteStore(file);
  store->SetInt("Currency", -10);
  // The float is stored as the integer value of its bits: 1.0f is 0x3f800000, which is the
  // 1065353216 in the row below. The digit after the equals sign is the type: 0 int, 1 float, 2
  // string.
  store->SetFloat("MusicVol", 1.0f);
  store->SetString("Mode", "Career");
  // Another connection sees every write while the store is still open: each one is committed.
  EXPECT_EQ(Query(file, "SELECT key || '=' || type || ':' || value FROM progress ORDER BY key"),
            (std::vector<std::string>{"Currency=0:-10", "Mode=2:Career", "MusicVol=1:1065353216"}));
  EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(StoreFileTest, CheckpointFoldsTheLogIntoTheDatabase) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  const fs::path wal = tmp / "progress.db-wal";
  auto store = OpenSqliteStore(file);
  // Each commit appends at least one whole page plus a frame header to the log, so with 4096-byte
  // pages 300 commits exceed 1,228,800 bytes.
  for (int i = 0; i < 300; ++i) store->SetInt("key" + std::to_string(i), i);
  // No automatic checkpoint: the log keeps every commit until the host asks.
  EXPECT_GT(SizeOrZero(wal), 300u * 4096u);
  store->Checkpoint();
  // Copying the pages into the database is not enough; the log file itself must shrink to nothing.
  EXPECT_EQ(SizeOrZero(wal), 0u);
  // This write lands in the log after the checkpoint, so the reopened store must combine it with
  // the folded value of key299.
  store->SetInt("key0", 42);
  store.reset();
  auto reopened = OpenSqliteStore(file);
  EXPECT_EQ(reopened->GetInt("key0"), 42);
  EXPECT_EQ(reopened->GetInt("key299"), 299);
  EXPECT_TRUE(log::recent().empty());
}

TEST_F(StoreFileTest, ClosingFoldsTheLogIntoTheDatabase) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  {
    auto store = OpenSqliteStore(file);
    for (int i = 0; i < 20; ++i) store->SetString("s" + std::to_string(i), "value");
  }
  EXPECT_EQ(SizeOrZero(tmp / "progress.db-wal"), 0u);
  EXPECT_EQ(Query(file, "SELECT count(*) FROM progress"), std::vector<std::string>{"20"});
}

TEST_F(StoreFileTest, AnEmptyFileIsTakenAsANewStore) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  // SQLite accepts a zero-length file as an empty database, so this must not be logged as damage.
  store_test::WriteBytes(file, "");
  OpenSqliteStore(file)->SetInt("Currency", 500);
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("Currency"), 500);
  EXPECT_TRUE(log::recent().empty());
}

}  // namespace
}  // namespace rk
