#pragma once
// Counts heap allocations made through operator new in this process (benchmarks report it per frame).
#include <cstdint>

namespace rk::bench {
uint64_t allocation_count();
}
