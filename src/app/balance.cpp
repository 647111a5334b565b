#include "app/balance.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/frame_clock.h"
#include "app/frame_listener.h"
#include "app/game_app.h"
#include "app/host_loop.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"

namespace rk {
namespace {

// Fuel above this just before the revive panel opened means a hit emptied the tank, not the drive.
constexpr float kHitFuel = 1.5f;
// A hazard this close along x to the rickshaw (units) when the tank emptied is what emptied it.
constexpr float kHazardReach = 12.0f;
// A rise of fuel by more than this in one frame, without the revive panel opening, is a fuel pickup; with
// coins rising by at least kCheckpointCoins in the same frame, a checkpoint.
constexpr float kPickupRise = 5.0f;
constexpr float kCheckpointCoins = 19.9f;

// Watches one run from outside: when it started, how the revive panel came up, fuel pickups, the end.
class RunWatch : public FrameListener {
 public:
  void AfterFrame(GameApp& app, double) override {
    if (ended || SceneManager::ActiveSceneIndex() != 3) return;
    Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    if (!gm) return;
    const float fuel = Endlessgameplaymanger::fuel, coins = Endlessgameplaymanger::coins;
    if (gm->stargame && start_ < 0.0) start_ = Time::timeAsDouble;
    const GameObject* panel = gm->revivepanel.get();
    const bool revive_up = panel && panel->activeSelf();
    if (start_ >= 0.0) {
      if (revive_up && !revive_was_up_ && cause.empty())
        cause = Classify(app, fuel);
      else if (!revive_up && fuel - last_fuel_ > kPickupRise)
        ++(coins - last_coins_ >= kCheckpointCoins ? checkpoints : fuelPickups);
    }
    revive_was_up_ = revive_up;
    last_fuel_ = fuel;
    last_coins_ = coins;
    if (Endlessgameplaymanger::gameOver && start_ >= 0.0) {
      ended = true;
      distance = Endlessgameplaymanger::distance;
      payout = gm->Totalreward;
      seconds = Time::timeAsDouble - start_;
      if (cause.empty()) cause = "crash";
    }
  }

  double Elapsed() const { return start_ < 0.0 ? 0.0 : Time::timeAsDouble - start_; }

  bool ended = false;
  std::string cause;
  double distance = 0.0, seconds = 0.0;
  int payout = 0, fuelPickups = 0, checkpoints = 0;

 private:
  // The revive panel has just opened.
  std::string Classify(GameApp& app, float fuel) {
    const bool fuel_out = fuel >= 99.9f && last_fuel_ < 99.9f;
    if (!fuel_out) return "crash";  // a paid hit with no coins left
    if (last_fuel_ <= kHitFuel) return "fuel";
    const CarControls* car = CarControls::instance;
    const float x = car ? car->transform().position().x : 2.0f;
    const auto near = [&](const char* tag) {
      found_.clear();
      app.engine().FindGameObjectsWithTag(tag, found_);
      for (const GameObject* o : found_)
        if (std::fabs(o->transform().position().x - x) < kHazardReach) return true;
      return false;
    };
    if (near(tags::kTrain)) return "train";
    if (near(tags::kConstruction)) return "crash";
    return "cylinder";
  }

  double start_ = -1.0;
  bool revive_was_up_ = false;
  float last_fuel_ = 100.0f, last_coins_ = 0.0f;
  std::vector<GameObject*> found_;
};

}  // namespace

bool PlayBalanceRun(const HostOptions& options, uint64_t seed, BalanceRun* result) {
  std::string pattern = (std::filesystem::temp_directory_path() / "rk-balance-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  const std::filesystem::path dir = pattern;
  bool started = false;
  {
    HostOptions run;
    run.headless = true;
    run.quiet = true;
    run.scene = "3";
    run.data_dir = (dir / "data").string();
    run.seed = seed;
    run.dt = options.dt;
    run.online = false;  // no ad breaks between runs
    AutopilotSettings settings;
    settings.seek = true;
    settings.revivesPerRun = 0;
    Autopilot pilot(settings);
    RunWatch watch;
    GameApp app(run);
    app.AddFrameListener(&pilot);
    app.AddFrameListener(&watch);
    FixedClock clock(run.dt);
    NoWindow no_window;
    HostLoop loop(app, clock, no_window);
    started = app.Start();
    const double allowed = options.seconds > 0.0 ? options.seconds : kBalanceRunSeconds;
    const uint64_t second = FramesIn(1.0, run.dt);
    // The countdown and the tap to play come before the run's own time.
    const uint64_t most = FramesIn(allowed + 30.0, run.dt);
    for (uint64_t f = 0; started && f < most && !watch.ended && watch.Elapsed() < allowed; f += second)
      loop.RunFrames(second);
    result->seed = seed;
    result->distance = watch.ended ? watch.distance : Endlessgameplaymanger::distance;
    result->payout = watch.ended ? watch.payout : 0;
    result->cause = watch.ended ? watch.cause : "none";
    result->seconds = watch.ended ? watch.seconds : watch.Elapsed();
    result->fuelPickups = watch.fuelPickups;
    result->checkpoints = watch.checkpoints;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return started;
}

int RunBalance(const HostOptions& options) {
  log::set_quiet(true);  // a line per run instead of every run's log
  const std::filesystem::path out = options.balance_out.empty() ? "." : options.balance_out;
  std::vector<BalanceRun> runs;
  runs.reserve(static_cast<size_t>(options.balance_runs));
  for (int i = 0; i < options.balance_runs; ++i) {
    BalanceRun r;
    const uint64_t seed = options.seed + static_cast<uint64_t>(i);
    if (!PlayBalanceRun(options, seed, &r)) {
      std::fprintf(stderr, "rickshaw: balance run with seed %llu did not start\n",
                   static_cast<unsigned long long>(seed));
      return 2;
    }
    std::printf("run %d/%d seed %llu: %.3f km, %d coins, %s after %.0f s, %d fuel cans, %d checkpoints\n",
                i + 1, options.balance_runs, static_cast<unsigned long long>(seed), r.distance, r.payout,
                r.cause.c_str(), r.seconds, r.fuelPickups, r.checkpoints);
    std::fflush(stdout);
    runs.push_back(r);
  }
  std::string error;
  if (!WriteBalanceReport(out, runs, &error)) {
    std::fprintf(stderr, "rickshaw: %s\n", error.c_str());
    return 2;
  }
  const BalanceSummary s = Summarise(runs);
  std::printf(
      "balance: %d runs, distance mean %.3f km (median %.3f, max %.3f), payout mean %.1f coins, %.3f fuel "
      "cans and %.3f checkpoints per km; ends: fuel %d, crash %d, train %d, cylinder %d, none %d; report in "
      "%s\n",
      s.runs, s.meanDistance, s.medianDistance, s.maxDistance, s.meanPayout, s.fuelPickupsPerKm,
      s.checkpointsPerKm, s.causes[0], s.causes[1], s.causes[2], s.causes[3], s.causes[4],
      out.string().c_str());
  return 0;
}

}  // namespace rk
