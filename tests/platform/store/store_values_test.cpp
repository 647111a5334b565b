// Read, write, presence and deletion rules, checked on both stores; the file store is also reopened to show
// that every value comes back exactly as written.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/progress_store.h"
#include "platform/store/store_test_support.h"

namespace rk {
namespace {

using store_test::Bits;
using store_test::FromBits;

enum class Backend { Memory, File };

// Runs each test once per backend. Tests write through store_, then usually check through
// LiveAndReopened, which may replace store_, so a reference taken before that call must not be
// used after it.
class StoreValuesTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    store_ = Open();
  }

  std::unique_ptr<ProgressStore> Open() {
    return GetParam() == Backend::Memory ? OpenMemoryStore() : OpenSqliteStore(dir_ / "progress.db");
  }

  // The store as the next run of the game would see it (the memory store simply stays).
  ProgressStore& Reopened() {
    if (GetParam() == Backend::File) {
      // The old store has to close before the new one opens. Assigning alone would open the second
      // store first, while the first still held the file.
      store_.reset();
      store_ = Open();
    }
    return *store_;
  }

  // Checks `check` on the live store and again after a reopen.
  template <class Check>
  void LiveAndReopened(Check check) {
    {
      // The inner block ends this trace, so a failure after the reopen is not labelled "live" as
      // well.
      SCOPED_TRACE("live");
      check(*store_);
    }
    SCOPED_TRACE("reopened");
    check(Reopened());
  }

  // Declared before store_ so that it is destroyed after it: the store closes its file before the
  // directory is removed.
  store_test::TempDir dir_;
  std::unique_ptr<ProgressStore> store_;
};

TEST_P(StoreValuesTest, AbsentKeysReadTheirDefaults) {
  ProgressStore& s = *store_;
  EXPECT_EQ(s.GetInt("Currency"), 0);
  EXPECT_EQ(s.GetInt("currentStreak", 4), 4);
  // Compared as bits because -0.0f would pass an ordinary comparison with 0.0f.
  EXPECT_EQ(Bits(s.GetFloat("MusicVol")), Bits(0.0f));
  EXPECT_EQ(s.GetFloat("MusicVol", 0.75f), 0.75f);
  EXPECT_EQ(s.GetString("Mode"), "");
  EXPECT_EQ(s.GetString("lastClaimTime", "never"), "never");
  EXPECT_FALSE(s.HasKey("Policy"));
  EXPECT_TRUE(s.Entries().empty());
}

TEST_P(StoreValuesTest, IntsRoundTrip) {
  const std::vector<int32_t> cases = {
      0, 1, -1, 500, -10, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (size_t i = 0; i < cases.size(); ++i) store_->SetInt("int" + std::to_string(i), cases[i]);
  LiveAndReopened([&](ProgressStore& s) {
    // The default 12345 is not among the cases, so a lost key cannot pass for a stored value, not
    // even for the stored 0.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(s.GetInt("int" + std::to_string(i), 12345), cases[i]);
  });
}

TEST_P(StoreValuesTest, FloatsRoundTripBitExactly) {
  // These values expose lossy storage: decimal text can round 0.1f, an ordinary comparison misses
  // a lost sign on zero, and SQLite turns a NaN bound as a real number into NULL. A floating-point
  // conversion can also quieten a signalling NaN, which changes its bits.
  const std::vector<float> cases = {
      0.0f,
      -0.0f,
      1.0f,
      0.1f,
      -3.25e-20f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      FromBits(0x7fc00001u),  // quiet NaN with a payload
      FromBits(0xff800123u),  // negative signalling NaN
  };
  for (size_t i = 0; i < cases.size(); ++i) store_->SetFloat("float" + std::to_string(i), cases[i]);
  LiveAndReopened([&](ProgressStore& s) {
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(Bits(s.GetFloat("float" + std::to_string(i), 9.0f)), Bits(cases[i])) << "case " << i;
  });
}

TEST_P(StoreValuesTest, StringsAndKeysWithQuotesAndNonAsciiRoundTrip) {
  // The keys and values include SQL fragments and parameter markers, which must be stored as plain
  // data. The "long" value is 20003 bytes, more than one 4096-byte page holds, and the last case
  // is not valid UTF-8 yet must return byte for byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Policy", "yes"},
      {"empty", ""},
      {"O'Brien", "it's \"quoted\" and `ticked`"},
      {"'; DROP TABLE progress; --", "'); DELETE FROM progress; --"},
      {"ключ", "значение"},
      {"日本語のキー", "値 ✓"},
      {"🛺 rickshaw", "🪙 × 500"},
      {"  padded key  ", "\ttabs\nnew lines\r\n"},
      {"percent %s %d ?1 :name", "50% ?2"},
      {"long", std::string(20000, 'x') + "end"},
      {"latin1 bytes", "\xe9t\xe9 \xff\xfe"},
  };
  for (const auto& [key, value] : cases) store_->SetString(key, value);
  LiveAndReopened([&](ProgressStore& s) {
    for (const auto& [key, value] : cases) {
      // Presence is checked apart from the value, since the key "empty" holds an empty string and
      // must still count as present.
      EXPECT_TRUE(s.HasKey(key)) << key;
      EXPECT_EQ(s.GetString(key, "absent"), value) << key;
    }
    EXPECT_EQ(s.Entries().size(), cases.size());
  });
}

TEST_P(StoreValuesTest, KeysAreCaseSensitive) {
  store_->SetInt("Currency", 500);
  // Differs from the key above only in the case of one letter, so a case-insensitive lookup would
  // overwrite 500 with 7.
  store_->SetInt("currency", 7);
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_EQ(s.GetInt("Currency"), 500);
    EXPECT_EQ(s.GetInt("currency"), 7);
    EXPECT_FALSE(s.HasKey("CURRENCY"));
  });
}

TEST_P(StoreValuesTest, WritingAnotherTypeReplacesTheValue) {
  // A key holds one value whatever its type, so the second write to each key replaces the first.
  // Reading with the getter of the old type then returns the default, without conversion: GetInt
  // on "k" gives -1.
  store_->SetInt("k", 5);
  store_->SetString("k", "five");
  store_->SetFloat("f", 2.5f);
  store_->SetInt("f", 3);
  store_->SetString("s", "text");
  store_->SetFloat("s", 0.5f);
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_EQ(s.GetString("k"), "five");
    EXPECT_EQ(s.GetInt("k", -1), -1) << "the int is gone";
    EXPECT_EQ(s.GetInt("f"), 3);
    EXPECT_EQ(s.GetFloat("f", -1.0f), -1.0f);
    EXPECT_EQ(s.GetFloat("s"), 0.5f);
    EXPECT_EQ(s.GetString("s", "none"), "none");
    const auto entries = s.Entries();
    // Six writes to three keys leave three entries, sorted as f, k, s, hence the order Int,
    // String, Float below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "f");
    EXPECT_EQ(entries[0].type, ProgressStore::Type::Int);
    EXPECT_EQ(entries[1].type, ProgressStore::Type::String);
    EXPECT_EQ(entries[2].type, ProgressStore::Type::Float);
  });
}

TEST_P(StoreValuesTest, OverwritingKeepsOnlyTheLastValue) {
  // The last pass writes 500 + 49 = 549, the only value that may remain.
  for (int i = 0; i < 50; ++i) store_->SetInt("Currency", 500 + i);
  store_->SetString("Mode", "Career");
  store_->SetString("Mode", "FreeMode");
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_EQ(s.GetInt("Currency"), 549);
    EXPECT_EQ(s.GetString("Mode"), "FreeMode");
    EXPECT_EQ(s.Entries().size(), 2u);
  });
}

TEST_P(StoreValuesTest, DeleteKeyRemovesOnlyThatKey) {
  store_->SetString("lastClaimTime", "2024-01-01 10:00:00");
  store_->SetInt("currentStreak", 3);
  EXPECT_TRUE(store_->HasKey("lastClaimTime"));
  store_->DeleteKey("lastClaimTime");
  // Deleting a key that does not exist must be harmless and leave the other key alone.
  store_->DeleteKey("never written");
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_FALSE(s.HasKey("lastClaimTime"));
    EXPECT_EQ(s.GetString("lastClaimTime", "none"), "none");
    EXPECT_EQ(s.GetInt("currentStreak"), 3);
  });
}

TEST_P(StoreValuesTest, DeleteAllErasesEverythingAndTheStoreStaysUsable) {
  store_->SetString("Policy", "yes");
  store_->SetInt("Currency", 900);
  store_->SetFloat("bestDistance", 12.5f);
  store_->DeleteAll();
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_FALSE(s.HasKey("Policy"));
    EXPECT_EQ(s.GetInt("Currency"), 0);
  });
  // For the file backend store_ is now the instance opened by the check above, so this write also
  // shows that a store reopened after a full erase accepts new values.
  store_->SetInt("Currency", 500);
  LiveAndReopened([](ProgressStore& s) {
    EXPECT_EQ(s.GetInt("Currency"), 500);
    EXPECT_EQ(s.Entries().size(), 1u);
  });
}

TEST_P(StoreValuesTest, EntriesAreSortedByKey) {
  // The expected order is by byte, not by alphabet or number: "Z" (0x5a) comes before "a" (0x61),
  // and "c10" before "c2" because '1' is less than '2'.
  for (const char* key : {"b", "a", "Z", "c10", "c2"}) store_->SetInt(key, 1);
  LiveAndReopened([](ProgressStore& s) {
    std::vector<std::string> keys;
    for (const auto& e : s.Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Z", "a", "b", "c10", "c2"}));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreValuesTest, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

}  // namespace
}  // namespace rk
