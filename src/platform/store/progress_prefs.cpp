#include "platform/store/progress_store.h"

namespace rk {

ProgressStore* ProgressPrefs::store = nullptr;

ProgressStore& ProgressPrefs::Get() {
  if (store) return *store;
  // No host has set a store (a unit test of a component, say): values live in memory for the process.
  static const std::unique_ptr<ProgressStore> fallback = OpenMemoryStore();
  return *fallback;
}

}  // namespace rk
