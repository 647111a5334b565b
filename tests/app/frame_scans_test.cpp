// A running endless run walks no list of every object per frame: the autopilot, the game's components and
// the engine's systems find what they need through the indexed lookups or keep it from Start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/game_app.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "world/car_spawner.h"

namespace rk {
namespace {

class FrameScansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    dir_ = std::filesystem::temp_directory_path() / ("rk-scans-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(1.0 / 60.0);
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameApp> app_;
};

TEST_F(FrameScansTest, DenseTrafficWithCrashesAndRevivesScansNothing) {
  HostOptions o;
  o.headless = true;
  o.quiet = true;
  o.scene = "3";
  o.seed = 5;
  o.data_dir = dir_.string();
  app_ = std::make_unique<GameApp>(o);
  AutopilotSettings s;
  s.revivesPerRun = -1;
  s.lookAheadSeconds = 0.3f;  // a careless driver: it crashes often, so revives are part of the run
  Autopilot pilot(s);
  app_->AddFrameListener(&pilot);
  ASSERT_TRUE(app_->Start());
  for (int i = 0; i < 1200 && !Endlessgameplaymanger::instance->stargame; ++i) Frames(1);
  ASSERT_TRUE(Endlessgameplaymanger::instance->stargame);
  CarSpawner::instance->truckORtankstate_Traffic();
  Frames(600);

  const Engine& engine = app_->engine();
  const uint64_t revives = pilot.counters().revives;
  const uint64_t scans = engine.fullScans();
  Frames(90 * 60);
  EXPECT_GT(pilot.counters().revives, revives) << "the window should hold a crash and a revive";
  EXPECT_EQ(engine.fullScans() - scans, 0u) << "full scans of the object list in 90 s of play";
  app_.reset();  // before the autopilot it calls goes out of scope
}

}  // namespace
}  // namespace rk
