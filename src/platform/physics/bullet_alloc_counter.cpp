#include "platform/physics/bullet_alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace rk {
namespace {

std::atomic<uint64_t> g_count{0};

void* CountedAlloc(size_t size) {
  g_count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

void CountedFree(void* p) { std::free(p); }

}  // namespace

// Bullet's default allocator is malloc/free too, so memory from before the switch is freed correctly.
void CountBulletAllocations() { btAlignedAllocSetCustom(CountedAlloc, CountedFree); }

uint64_t BulletAllocations() { return g_count.load(std::memory_order_relaxed); }

}  // namespace rk
