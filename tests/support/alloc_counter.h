#pragma once
// Counts heap allocations made through the global operator new (plain, array, aligned and nothrow) in
// this process, for the steady-state tests and the benchmarks that check a frame allocates nothing.
// Linking alloc_counter.cpp replaces the global operator new of the whole binary: only the binaries that
// count link it (the CMake target rk_test_alloc_counter). The address sanitizer keeps its own operator new,
// so under it nothing is replaced and the count stays 0 (kCountsHeapAllocations says which).
// Bullet allocates through its own allocator, which this does not see:
// platform/physics/bullet_alloc_counter.h.
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define RK_HEAP_COUNTER_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_HEAP_COUNTER_OFF 1
#endif
#endif

namespace rk::support {

#ifdef RK_HEAP_COUNTER_OFF
inline constexpr bool kCountsHeapAllocations = false;
#else
inline constexpr bool kCountsHeapAllocations = true;
#endif

// Calls of the global operator new so far in this process (0 where kCountsHeapAllocations is false).
uint64_t HeapAllocations();

}  // namespace rk::support
