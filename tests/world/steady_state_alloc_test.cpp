// Counts heap allocations through operator new in this test binary, to check that traffic in steady state
// allocates nothing per frame. The sanitizer build keeps its own operator new; there only Bullet's
// allocations and the copies made are counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/physics/bullet_alloc_counter.h"
#include "world_fixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_WORLD_ASAN 1
#endif
#endif

#ifndef RK_WORLD_ASAN
namespace {
std::atomic<uint64_t> g_allocations{0};
}
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace rk::testing {
namespace {

uint64_t Allocations() {
#ifndef RK_WORLD_ASAN
  return g_allocations.load(std::memory_order_relaxed);
#else
  return 0;
#endif
}

class SteadyStateTest : public WorldTest {};

TEST_F(SteadyStateTest, MovingRecyclingAndReusingTrafficAllocatesNothingAfterWarmUp) {
  // Five lanes of traffic from three kinds, the left side oncoming, passing x = 15 and coming back.
  pool->AddKind(Car("car"), 40);
  pool->AddKind(Car("van"), 40);
  pool->AddKind(Car("boost", [](MoveObject& m) { m.Collectable = true; }), 40);
  spawner->leftSameDirection = false;
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(2);
  auto cycle = [this](int frames) {
    for (int f = 0; f < frames; ++f) {
      if (f % 8 == 0) spawner->SpawnNewCar();
      Frames(1);
    }
  };
  // Warm-up: about 45 copies are out at once, never 40 of one kind, so nothing is made after the prewarm;
  // a minute of traffic also lets the physics pair cache reach the most overlaps it ever holds.
  cycle(3000);
  const int made = pool->madeCount();
  ASSERT_EQ(made, 120);
  CountBulletAllocations();  // Bullet's own allocator, which operator new does not see
  const uint64_t before = Allocations();
  const uint64_t bulletBefore = BulletAllocations();
  cycle(600);
  const uint64_t after = Allocations();
  EXPECT_EQ(BulletAllocations() - bulletBefore, 0u) << "physics allocations";
  EXPECT_EQ(pool->madeCount(), made) << "no new copies once warm";
#ifndef RK_WORLD_ASAN
  EXPECT_EQ(after - before, 0u) << "allocations in 600 frames with 75 spawns and as many recycled copies";
#else
  (void)after;
  (void)before;
#endif
}

}  // namespace
}  // namespace rk::testing
