// Driving on the open map allocates nothing per frame: the career's rules, the vehicle, the map's life and
// triggers, and the autopilot at the controls, once the level is under way. Counts heap allocations
// through operator new in this test binary (support/alloc_counter.h; Bullet's own allocator is counted too).
// The sanitizer build keeps its own operator new; there only Bullet's allocations are counted.
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot_career.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "support/alloc_counter.h"
#include "support/game_harness.h"

namespace rk::testing {
namespace {

[[maybe_unused]] const bool g_counting_bullet = (CountBulletAllocations(), true);

// Heap allocations (none counted under the sanitizer) and Bullet's.
uint64_t Allocations() { return support::HeapAllocations() + BulletAllocations(); }

// Level 2, played a second time: the straight to the pick-up, and after the boarding the drop leg's turn
// through the signalled junction by the temple, among the map's traffic, until just before the level's
// breakdown (5 s after boarding). Game events (a breakdown, a coin, a stop) may allocate; driving between
// them does not.
TEST(CareerDrivingAllocations, DrivingAllocatesNothingPerFrame) {
  log::set_quiet(true);
  CareerAutopilot pilot;
  HostOptions o = support::HeadlessOptions("", "");
  o.online = false;
  support::GameHarness game(o, {});
  ASSERT_TRUE(game.started());
  game.app().store().SetString("Mode", "Career");
  game.app().store().SetInt("LevelSelect", 2);
  game.app().AddFrameListener(&pilot);
  // A first play of the level warms the game up: every pool, list and name buffer at the size it needs.
  SceneManager::LoadScene(2);
  for (int i = 0; i < 60 * 120 && !(GameplayManger::Instance && GameplayManger::Instance->levelEnded); ++i)
    game.Frames(1);
  ASSERT_TRUE(GameplayManger::Instance->levelEnded);
  SceneManager::LoadScene(2);
  game.Frames(60);  // the level under way again, the autopilot on its first leg
  const auto driving = [] {
    const GameplayManger* m = GameplayManger::Instance;
    const Vehicle* v = m ? m->vehicle() : nullptr;
    return m && v && !m->levelEnded && !m->stopHold && v->forwardSpeed() > 1.0f;
  };
  struct Stretch {
    const char* name;
    int frames;
  };
  for (const Stretch s : {Stretch{"to the pick-up", 360}, Stretch{"to the drop", 270}}) {
    SCOPED_TRACE(s.name);
    // To the stretch's start: the next frames in which the rickshaw drives.
    for (int i = 0; i < 60 * 30 && !driving(); ++i) game.Frames(1);
    ASSERT_TRUE(driving());
    int measured = 0;
    const uint64_t before = Allocations();
    for (int i = 0; i < s.frames && driving(); ++i, ++measured) game.Frames(1);
    EXPECT_EQ(measured, s.frames);
    EXPECT_EQ(Allocations() - before, 0u) << "over " << measured << " frames";
    // On to the next leg: the stop, the boarding.
    for (int i = 0; i < 60 * 30 && (driving() || !LevelHandler::Instance->pickedUp); ++i) game.Frames(1);
  }
}

}  // namespace
}  // namespace rk::testing
