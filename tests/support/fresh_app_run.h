#pragma once
// For a fixture that builds its own slice of a scene: the state a new app run starts from. Every static
// that lives for one app run is reset through AppRun (each registered its own reset: input, audio,
// analytics, device, tweens, the game clock, the flags the game hands between scenes), an in-memory store
// is the app's store, and the log is quiet. The destructor resets again, so no test leaves state behind.
// Declare it before the engine and the systems of the fixture.
#include <memory>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/store/progress_store.h"

namespace rk::support {

class FreshAppRun {
 public:
  FreshAppRun() : store_(OpenMemoryStore()) {
    log::set_quiet(true);
    AppRun::Begin();
    ProgressPrefs::store = store_.get();
  }
  ~FreshAppRun() {
    ProgressPrefs::store = nullptr;
    AppRun::Begin();
  }
  FreshAppRun(const FreshAppRun&) = delete;
  FreshAppRun& operator=(const FreshAppRun&) = delete;

  ProgressStore& store() { return *store_; }

 private:
  std::unique_ptr<ProgressStore> store_;
};

}  // namespace rk::support
