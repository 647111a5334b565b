// Counts heap allocations through operator new in this test binary (support/alloc_counter.h), to check that
// the opponent allocates nothing per frame once warm: position keeping, the look-ahead, dodges with their
// side clearance, the lane changes and their lean, crashes and the respawn blink. The sanitizer build keeps
// its own operator new; there the test is skipped. (The whole race frame is measured in
// bench/race_bench.cpp.)
#include <gtest/gtest.h>

#include "platform/physics/bullet_alloc_counter.h"
#include "race_fixture.h"
#include "support/alloc_counter.h"

namespace rk::testing {
namespace {

class OpponentSteadyStateTest : public RaceTest {
 protected:
  // One round of everything the opponent does: a surge past its range and the drop back, a look-ahead
  // dodge around a parked car, a dodge turned by a blocked side, a crash into traffic and the respawn.
  void Round() {
    ai->Ismove = true;
    Run(6.0f);
    // A car ahead in its lane: the look-ahead starts a dodge (or skips every fifth).
    car->transform().setPosition({X() - 12.0f, 0.0f, Z()});
    Run(2.0f);
    car->transform().setPosition({200.0f, 0.0f, 0.0f});
    blocker->transform().setPosition({X(), 0.0f, Z() + 2.68f});
    ai->line(true);
    Run(2.0f);
    blocker->transform().setPosition({200.0f, 0.0f, 8.0f});
    // A crash: traffic at the opponent itself.
    crasher->transform().setPosition(ai->transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(ai->crashed());
    crasher->transform().setPosition({200.0f, 0.0f, -8.0f});
    Run(5.0f);
  }
  GameObject* car = nullptr;
  GameObject* blocker = nullptr;
  GameObject* crasher = nullptr;
};

TEST_F(OpponentSteadyStateTest, TheOpponentsFramesAllocateNothingOnceWarm) {
  if (!support::kCountsHeapAllocations) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  CountBulletAllocations();
  car = Traffic("saloon(Clone)", {200.0f, 0.0f, 0.0f});
  blocker = Traffic("van(Clone)", {200.0f, 0.0f, 8.0f});
  crasher = Traffic("lorry(Clone)", {200.0f, 0.0f, -8.0f});
  StartWorld();
  ai->STARTRACE = true;
  Round();
  Round();
  const uint64_t before = support::HeapAllocations(), bullet_before = BulletAllocations();
  const int decision = ai->decision;
  for (int i = 0; i < 3; ++i) Round();
  EXPECT_EQ(support::HeapAllocations() - before, 0u);
  EXPECT_EQ(BulletAllocations() - bullet_before, 0u);
  // The rounds did what they are for.
  EXPECT_NE(ai->decision, decision);
  EXPECT_FALSE(ai->crashed());
}

}  // namespace
}  // namespace rk::testing
