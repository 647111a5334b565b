#pragma once
// Counts the allocations Bullet makes through its own allocator, which ordinary operator new counters do not
// see. For benchmarks and diagnostics: install it before the first physics world is created.
#include <cstdint>

namespace rk {

void CountBulletAllocations();
uint64_t BulletAllocations();

}  // namespace rk
