/*
 * Checks that progress values reach the store the host has set, or a fallback in memory when there
 * is none.
 */
#include <gtest/gtest.h>

#include "platform/store/progress_store.h"

namespace rk {
namespace {

TEST(ProgressPrefsTest, WithoutAHostStoreValuesLiveInMemory) {
  ProgressPrefs::store = nullptr;
  ProgressPrefs::Get().SetInt("Currency", 500);
  EXPECT_EQ(ProgressPrefs::Get().GetInt("Currency"), 500);
  // Leaves the shared fallback empty for the next test.
  ProgressPrefs::Get().DeleteAll();
}

TEST(ProgressPrefsTest, GetReturnsTheHostStore) {
  auto store = OpenMemoryStore();
  ProgressPrefs::store = store.get();
  ProgressPrefs::Get().SetString("Mode", "Career");
  EXPECT_EQ(store->GetString("Mode"), "Career");
  // The static pointer must not outlive the local store.
  ProgressPrefs::store = nullptr;
  EXPECT_EQ(ProgressPrefs::Get().GetString("Mode"), "") << "the host's store is not the fallback";
}

}  // namespace
}  // namespace rk
