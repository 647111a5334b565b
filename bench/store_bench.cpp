// Cost of one progress-store write as the game pays it: SetInt on an existing key of a file store holding a
// few hundred keys, committed before the call returns. Reports the median, p99 and worst write and the heap
// allocations per write. The host folds the log back at scene loads; the benchmark does the same every
// kWritesPerScene writes, outside the timed writes, and times that checkpoint separately.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/log.h"
#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 300;
constexpr int kWritesPerScene = 1000;

class ScratchStore {
 public:
  ScratchStore() {
    rk::log::set_quiet(true);
    std::string pattern = "/tmp/rk-store-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) ? pattern : "/tmp/rk-store-bench";
    store_ = rk::OpenSqliteStore(fs::path(dir_) / "progress.db");
    for (int i = 0; i < kKeys; ++i) {
      keys_.push_back("Catagory" + std::to_string(i % 7) + "ElementLock" + std::to_string(i));
      store_->SetInt(keys_.back(), i);
    }
    store_->Checkpoint();
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  rk::ProgressStore& store() { return *store_; }
  const std::string& key(size_t i) const { return keys_[i % keys_.size()]; }

 private:
  std::string dir_;
  std::unique_ptr<rk::ProgressStore> store_;
  std::vector<std::string> keys_;
};

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  const size_t index =
      std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index];
}

void BM_StoreSetIntExistingKey(benchmark::State& state) {
  ScratchStore scratch;
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  uint64_t allocations = 0;
  int32_t value = 0;
  size_t n = 0;
  for (auto _ : state) {
    const std::string& key = scratch.key(n);
    const uint64_t before = rk::bench::allocation_count();
    const auto start = Clock::now();
    scratch.store().SetInt(key, ++value);
    const auto end = Clock::now();
    allocations += rk::bench::allocation_count() - before;
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
    if (++n % kWritesPerScene == 0) scratch.store().Checkpoint();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
  state.counters["allocs_per_write"] =
      micros.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(micros.size());
}
BENCHMARK(BM_StoreSetIntExistingKey)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The checkpoint the host runs at a scene load, after kWritesPerScene writes.
void BM_StoreCheckpointAfterScene(benchmark::State& state) {
  ScratchStore scratch;
  int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kWritesPerScene; ++i)
      scratch.store().SetInt(scratch.key(static_cast<size_t>(i)), ++value);
    state.ResumeTiming();
    scratch.store().Checkpoint();
  }
}
BENCHMARK(BM_StoreCheckpointAfterScene)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
