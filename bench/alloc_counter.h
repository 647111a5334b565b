#pragma once
// Counts heap allocations made through operator new in this process (benchmarks report it per frame):
// the counter the steady-state tests use, tests/support/alloc_counter.h.
#include <cstdint>

#include "support/alloc_counter.h"

namespace rk::bench {
inline uint64_t allocation_count() { return support::HeapAllocations(); }
}  // namespace rk::bench
