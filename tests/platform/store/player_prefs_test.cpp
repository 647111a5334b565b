/*
 * Checks that preferences go to the host's store while one is set, and otherwise to a fallback in
 * memory.
 */
#include <gtest/gtest.h>

#include "platform/store/progress_store.h"

namespace rk {
namespace {

TEST(PlayerPrefsTest, WithoutAHostStoreValuesLiveInMemory) {
  PlayerPrefs::store = nullptr;
  PlayerPrefs::Get().SetInt("Currency", 500);
  EXPECT_EQ(PlayerPrefs::Get().GetInt("Currency"), 500);
  // The fallback outlives the test, so its values are removed.
  PlayerPrefs::Get().DeleteAll();
}

TEST(PlayerPrefsTest, GetReturnsTheHostStore) {
  auto store = OpenMemoryStore();
  PlayerPrefs::store = store.get();
  PlayerPrefs::Get().SetString("Mode", "Career");
  EXPECT_EQ(store->GetString("Mode"), "Career");
  // Also keeps the static pointer from outliving the local store.
  PlayerPrefs::store = nullptr;
  EXPECT_EQ(PlayerPrefs::Get().GetString("Mode"), "") << "the host's store is not the fallback";
}

}  // namespace
}  // namespace rk
