// A vehicle met by the forward ray pays once per meeting: for every look of lane vehicle, travelling with
// the player or oncoming, in the centre lane and in an outer lane, in the real scene 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/endless_scene_helpers.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

struct HitCase {
  const char* kind;
  bool oncoming;
  int lane;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.kind << (c.oncoming ? " oncoming" : " same direction") << " lane " << c.lane;
}

class PaidHitTest : public ::testing::TestWithParam<HitCase> {
 protected:
  void SetUp() override {
    game_ = std::make_unique<support::GameHarness>(support::HeadlessOptions("", "3"));
    ASSERT_TRUE(game_->started());
    CarSpawner::instance->startSpawnWait = 1e6f;  // only the placed vehicle is on the road
    Frames(250);                                  // the countdown
    Endlessgameplaymanger::instance->TapToPlay();
    Frames(180);  // up to speed
    ASSERT_TRUE(Endlessgameplaymanger::instance->stargame);
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(static_cast<uint64_t>(n)); }
  // Puts the rickshaw on a lane (the lane snap holds it there).
  void MoveTo(int lane) {
    Transform& t = CarControls::instance->transform();
    glm::vec3 p = t.position();
    p.z = CarControls::instance->candidates[static_cast<size_t>(lane)]->transform().position().z;
    t.setPosition(p);
    Frames(1);
  }

  std::unique_ptr<support::GameHarness> game_;
};

TEST_P(PaidHitTest, OneVehiclePaysOncePerMeeting) {
  const HitCase c = GetParam();
  CarControls* car = CarControls::instance;
  MoveTo(c.lane);
  const float coins = Endlessgameplaymanger::coins;
  ASSERT_GE(coins, 30.0f);
  TrafficPlacer* placer = game_->engine().FindObjectOfType<TrafficPlacer>();
  // Far enough ahead that even a bus (10 units long) is met by the ray, not the trigger: traffic with the
  // player falls back towards it at about 19 units/s, oncoming traffic closes at about 67.
  if (c.oncoming)
    placer->PlaceOncoming(c.kind, c.lane, -20.0f);
  else
    placer->Place(c.kind, c.lane, -10.0f);
  bool hit = false;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    hit = hit || car->Iscollision;
  }
  EXPECT_TRUE(hit);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, coins - 15.0f);
  EXPECT_FALSE(car->Iscollision);
  EXPECT_TRUE(car->israycast);  // a paid hit, not a crash
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndDirections, PaidHitTest,
    ::testing::Values(HitCase{"hatchback red", false, 2}, HitCase{"hatchback red", true, 2},
                      HitCase{"saloon black", false, 2}, HitCase{"saloon black", true, 2},
                      HitCase{"van silver", false, 2}, HitCase{"van silver", true, 2},
                      HitCase{"bus orange", false, 2}, HitCase{"bus orange", true, 2},
                      HitCase{"lorry blue", false, 2}, HitCase{"lorry blue", true, 2},
                      HitCase{"tanker", false, 2}, HitCase{"tanker", true, 2}, HitCase{"bus orange", true, 0},
                      HitCase{"hatchback red", true, 1}, HitCase{"saloon black", false, 3},
                      HitCase{"bus orange", false, 4}),
    [](const ::testing::TestParamInfo<HitCase>& info) {
      std::string name = std::string(info.param.kind) + (info.param.oncoming ? "_oncoming" : "_ahead") +
                         "_lane" + std::to_string(info.param.lane);
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace rk
