// A damaged or foreign file never stops the game: it is moved aside, kept for inspection with its
// companions, and a fresh store starts in its place with exactly one log line saying so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/progress_store.h"
#include "platform/store/store_test_support.h"

namespace rk {
namespace {

namespace fs = std::filesystem;
using store_test::CountLogLines;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// Runs SQL over a plain connection, past the store's own checks, to plant content the store would
// not write itself. SQLite creates the file if it is missing.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store of `keys` keys, closed cleanly (everything in the main file).
void WriteValidStore(const fs::path& file, int keys) {
  auto store = OpenSqliteStore(file);
  for (int i = 0; i < keys; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

// The moved-aside database files in `dir` ("<name>.damaged-..."), without their companions.
std::vector<fs::path> DamagedCopies(const fs::path& dir, const std::string& name) {
  std::vector<fs::path> out;
  const std::regex companion(".*-(wal|shm|journal)$");
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string leaf = e.path().filename().string();
    // Finding the prefix at position 0 means the name starts with it. Companions are left out so
    // that each moved database counts once.
    if (leaf.rfind(name + ".damaged-", 0) == 0 && !std::regex_match(leaf, companion)) out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting gives a stable result.
  std::sort(out.begin(), out.end());
  return out;
}

// One kind of damage: make leaves a bad file at the path it is given, and name becomes the end of
// the test's name.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

class StoreDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    // The tests count log lines, so those of earlier tests must go first.
    log::clear_recent();
  }
};

TEST_P(StoreDamageTest, MovesTheFileAsideAndStartsFresh) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  GetParam().make(file);
  // Taken before the store opens the file, to compare with the moved copy later.
  const std::string old_bytes = ReadBytes(file);
  // An ASSERT inside make only leaves make, so a case that produced no file is stopped here.
  ASSERT_FALSE(old_bytes.empty());

  auto store = OpenSqliteStore(file);
  EXPECT_TRUE(store->Entries().empty()) << "the game starts as on a first run";

  const std::vector<std::string> lines = log::recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is damaged"), std::string::npos) << lines[0];

  const std::vector<fs::path> copies = DamagedCopies(tmp.path(), "progress.db");
  ASSERT_EQ(copies.size(), 1u);
  const fs::path& copy = copies[0];
  // The name carries a time stamp of eight digits, T, six digits and Z, with nothing after it for
  // the first copy.
  EXPECT_TRUE(std::regex_match(copy.filename().string(), std::regex(R"(progress\.db\.damaged-\d{8}T\d{6}Z)")))
      << copy;
  // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
  EXPECT_TRUE(ReadBytes(copy) == old_bytes) << "the old file is kept as it was";
  EXPECT_NE(lines[0].find(copy.string()), std::string::npos) << "the line names where the old file went";

  store->SetInt("Currency", 500);
  // Closed before it is opened again, so the value must come from the file and not from memory.
  store.reset();
  log::clear_recent();
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("Currency"), 500) << "the fresh store is a working store";
  // The second opening must find nothing to complain about.
  EXPECT_TRUE(log::recent().empty());
}

const DamageCase kDamageCases[] = {
    {"Garbage", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }},
    {"TruncatedHeader",
     [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + "xx"); }},
    {"SmashedPage",
     [](const fs::path& f) {
       // Enough keys to fill more than four blocks of 4096 bytes, so the overwritten block lies
       // well inside the file.
       WriteValidStore(f, 500);
       std::string bytes = ReadBytes(f);
       ASSERT_GT(bytes.size(), 4u * 4096u);
       // Overwrites bytes 8192 to 12287 only. The header before them stays intact, so looking at
       // the start of the file is not enough to notice the damage.
       for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
       WriteBytes(f, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& f) {
       // A sound SQLite database, but with another program's table, so it must be judged by its
       // schema.
       Exec(f, "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'a')");
     }},
    {"ForeignProgressTable",
     [](const fs::path& f) { Exec(f, "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value)"); }},
    {"ExtraTable",
     [](const fs::path& f) {
       WriteValidStore(f, 3);
       // The store's own table is untouched here: one table too many is enough to reject the file.
       Exec(f, "CREATE TABLE extra(x)");
     }},
    {"RowOfTheWrongShape",
     [](const fs::path& f) {
       WriteValidStore(f, 3);
       // The table accepts this row, text under the type number used for ints, so only a check of
       // the rows themselves can find it.
       Exec(f, "INSERT INTO progress VALUES('Currency', 0, 'five hundred')");
     }},
    {"IntOutOfRange",
     [](const fs::path& f) {
       WriteValidStore(f, 3);
       // This is 2 to the power of 32, one more than 32 bits can hold. Cut down to 32 bits it
       // would quietly read as 0.
       Exec(f, "INSERT INTO progress VALUES('Currency', 0, 4294967296)");
     }},
    // Byte 18 of the header is the write version: above 2, SQLite opens the file and refuses every write.
    {"HeaderSaysReadOnly",
     [](const fs::path& f) {
       WriteValidStore(f, 3);
       std::string bytes = ReadBytes(f);
       ASSERT_GT(bytes.size(), 100u);
       bytes[18] = 3;
       WriteBytes(f, bytes);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a regular file is opened. Anything else in its place is moved aside as it is (a link is not followed,
// a FIFO is never opened, which would block the start) and a fresh store starts.
struct NotAFileCase {
  const char* name;
  const char* kind;  // as the log line names it
  // Here elsewhere is the path that the link cases point to.
  std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
};

class StoreNotAFileTest : public ::testing::TestWithParam<NotAFileCase> {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    alarm(20);  // a blocking open would hang the test: end it instead
  }
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  void TearDown() override { alarm(0); }
};

TEST_P(StoreNotAFileTest, MovesItAsideAndStartsFresh) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  const fs::path elsewhere = tmp / "elsewhere.db";
  GetParam().make(file, elsewhere);
  // Kept to show afterwards that opening and writing the store left the link's target alone.
  const std::string elsewhere_before = ReadBytes(elsewhere);

  auto store = OpenSqliteStore(file);
  EXPECT_TRUE(store->Entries().empty());
  const std::vector<std::string> lines = log::recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(std::string("it is ") + GetParam().kind + ", not a regular file"),
            std::string::npos)
      << lines[0];
  const std::vector<fs::path> copies = DamagedCopies(tmp.path(), "progress.db");
  ASSERT_EQ(copies.size(), 1u);
  // symlink_status looks at the link itself. Following it would report the linked store as a
  // regular file.
  EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(copies[0]))) << "moved as it was";

  store->SetInt("Currency", 500);
  store.reset();
  // The new store must be a file of its own under the old name, not something reached through a
  // link again.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(ReadBytes(elsewhere), elsewhere_before) << "nothing is written through a link";
  log::clear_recent();
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("Currency"), 500);
  EXPECT_TRUE(log::recent().empty());
}

const NotAFileCase kNotAFileCases[] = {
    {"Fifo", "a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    {"LinkToAStore", "a symbolic link",
     [](const fs::path& f, const fs::path& elsewhere) {
       // The temporary store closes at the end of the statement, so the target is complete before
       // the link is made.
       OpenSqliteStore(elsewhere)->SetInt("Currency", 7);
       fs::create_symlink(elsewhere, f);
     }},
    {"DanglingLink", "a symbolic link",
     [](const fs::path& f, const fs::path& elsewhere) { fs::create_symlink(elsewhere, f); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreNotAFileTest, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes over the log setup under a suite name of its own. Its tests are plain TEST_F ones without
// a parameter, so they must not call GetParam.
class StoreDamageCompanionTest : public StoreDamageTest {};

TEST_F(StoreDamageCompanionTest, CompanionFilesMoveWithTheDamagedFile) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  WriteBytes(file, std::string(8192, '\x01'));
  WriteBytes(tmp / "progress.db-wal", "old log");
  WriteBytes(tmp / "progress.db-shm", "old index");

  auto store = OpenSqliteStore(file);
  const std::vector<fs::path> copies = DamagedCopies(tmp.path(), "progress.db");
  ASSERT_EQ(copies.size(), 1u);
  const fs::path& main = copies[0];
  // SQLite looks for a log under the database's full name plus -wal, so the companion must take
  // the copy's new name to stay with it.
  EXPECT_EQ(ReadBytes(fs::path(main.string() + "-wal")), "old log");
  EXPECT_TRUE(fs::exists(main.string() + "-shm")) << "the index may be rebuilt, but it goes along";
  // Three files move, but they are reported as one event.
  EXPECT_EQ(CountLogLines("is damaged"), 1);
  EXPECT_EQ(log::recent().size(), 1u);
}

TEST_F(StoreDamageCompanionTest, RepeatedDamageKeepsEveryOldFile) {
  TempDir tmp;
  const fs::path file = tmp / "progress.db";
  for (char fill : {'\x11', '\x22', '\x33'}) {
    // Makes sure a working store is in place before each round of damage. From the second round
    // on, it is the one that replaced the last damaged file.
    OpenSqliteStore(file).reset();
    WriteBytes(file, std::string(4096, fill));
    OpenSqliteStore(file).reset();
  }
  const std::vector<fs::path> copies = DamagedCopies(tmp.path(), "progress.db");
  ASSERT_EQ(copies.size(), 3u) << "names never collide, even within one second";
  std::vector<std::string> contents;
  // Each file is filled with a single byte value, so the first byte tells which round it came
  // from.
  for (const fs::path& p : copies) contents.push_back(ReadBytes(p).substr(0, 1));
  // Names given within one second need not sort in the order of the rounds, so the contents are
  // compared as a sorted set.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"\x11", "\x22", "\x33"}));
  EXPECT_EQ(CountLogLines("is damaged"), 3);
}

}  // namespace
}  // namespace rk
