// The career soak (see README.md): the career autopilot (or, with --random, random driving) on the city's
// levels for many minutes of game time, with the career's invariants checked after every frame: health and
// fuel within [0, 100], one rickshaw, one end per level, "Currency" changing only by a coin (+5), a fine
// (-10) or the level's reward, and no soft lock (the driving buttons hidden for more than 30 s with no panel
// open).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_listener.h"
#include "app/game_app.h"
#include "career/gameplay_manager.h"
#include "career/player_handler.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_controls.h"
#include "support/game_harness.h"
#include "support/soak_checks.h"

namespace rk {
namespace {

constexpr double kSoftLock = 30.0;         // s of game time with the driving buttons hidden and no panel open
constexpr double kAfterEnd = 25.0;         // s of game time from a level's end to the next level's start
constexpr double kAutopilotSpell = 900.0;  // the same under the autopilot, which finishes levels itself
constexpr double kLevelSpell = 90.0;       // s of game time on one level before the driver tries another
constexpr float kStuckSpeed = 0.5f;        // m/s: below this with the gas held the rickshaw is stuck
constexpr double kStuckSeconds = 2.0;      // s of game time stuck before it backs off
constexpr double kBackOffSeconds = 2.5;    // s of game time backing off
constexpr int kCoin = 5, kFine = -10;      // "Currency" steps of a coin and of a fine

bool Active(const Ref<GameObject>& o) { return o.get() && o.get()->activeInHierarchy(); }

// Starts a random level whenever the game is not on the city (at the start, and after the menu that
// follows levels 2 and 10) and after a long spell on one level. With `drive` it also plays: it holds random
// driving buttons for random spells, backs off when stuck, answers the fuel panel with the rewarded fuel
// and starts the next random level of 2..10 some time after a level has ended; without, the autopilot
// plays (Next after a completion, Restart after a failure).
class RandomDriver : public FrameListener {
 public:
  RandomDriver(uint64_t seed, bool drive) : rng_(seed), drive_(drive) {}
  void BeforeFrame(GameApp& app, double) override {
    const double now = Time::timeAsDouble;
    GameplayManger* m = GameplayManger::Instance;
    if (levels == 0 || SceneManager::ActiveSceneIndex() != 2 || !m) return StartLevel(now);
    if (m != manager_.get()) {
      manager_ = m;
      started_at_ = now;
    }
    if (!drive_) {
      if (now - started_at_ > kAutopilotSpell) StartLevel(now);
      return;
    }
    if (m->levelEnded) {
      if (ended_at_ < 0.0) ended_at_ = now;
      if (now - ended_at_ > kAfterEnd) StartLevel(now);
      return;
    }
    ended_at_ = -1.0;
    if (now - started_at_ > kLevelSpell) return StartLevel(now);
    if (Active(m->FuelPanel) && m->isfuelfinish) m->Rewardfuel();
    // Stuck against a wall with the gas held: back off, turning, for a spell.
    const Vehicle* v = Vehicle::playerVehicle;
    const bool standing = v && std::abs(v->forwardSpeed()) < kStuckSpeed && v->throttle > 0.0f;
    stuck_since_ = standing ? (stuck_since_ < 0.0 ? now : stuck_since_) : -1.0;
    const bool stuck = stuck_since_ >= 0.0 && now - stuck_since_ > kStuckSeconds;
    if (!stuck && now < next_) return;
    VehicleControls* c = app.engine().FindObjectOfType<VehicleControls>();
    if (!c) return;
    c->ReleaseAll();
    if (stuck) {
      c->BrakeDown();
      if (rng_.Unit() < 0.5)
        c->LeftDown();
      else
        c->RightDown();
      next_ = now + kBackOffSeconds;
      stuck_since_ = -1.0;
      ++backoffs;
      return;
    }
    next_ = now + 0.5 + 3.0 * rng_.Unit();
    const double r = rng_.Unit();
    // Mostly on the gas and mostly straight, so the rickshaw gets somewhere: along its road past coins,
    // through junctions and lights, into the traffic.
    if (r < 0.8) c->GasDown();
    if (r > 0.94) c->BrakeDown();
    const double s = rng_.Unit();
    if (s < 0.1) c->LeftDown();
    if (s > 0.9) c->RightDown();
  }
  int levels = 0;
  int backoffs = 0;

 private:
  void StartLevel(double now) {
    if (now < loading_until_) return;
    ProgressStore& store = ProgressPrefs::Get();
    store.SetString("Mode", "Career");
    store.SetInt("PlayAnyLevel", 0);
    store.SetInt("LevelSelect", rng_.Range(drive_ ? 2 : 1, 11));
    SceneManager::LoadScene(2);
    loading_until_ = now + 1.0;
    started_at_ = now;
    ended_at_ = -1.0;
    ++levels;
  }
  support::SoakRng rng_;
  bool drive_;
  Ref<GameplayManger> manager_;
  double next_ = 0.0, ended_at_ = -1.0, loading_until_ = 0.0, started_at_ = 0.0, stuck_since_ = -1.0;
};

class CareerInvariants : public support::InvariantChecker {
 public:
  void AfterFrame(GameApp& app, double) override {
    ++frame_;
    const int currency = ProgressPrefs::Get().GetInt("Currency");
    GameplayManger* m = SceneManager::ActiveSceneIndex() == 2 ? GameplayManger::Instance : nullptr;
    if (!failure.empty() || !m) {
      currency_ = currency;
      manager_ = nullptr;
      return;
    }
    if (m != manager_.get()) {  // a new level
      manager_ = m;
      ended_ = m->levelEnded;
      hidden_since_ = -1.0;
      currency_ = currency;
    }
    const double now = Time::timeAsDouble;
    for (const Ref<Slider>* bar : {&m->HealthBar, &m->FuelBar})
      if (const Slider* s = bar->get();
          s && !Within("bar '" + s->gameObject().name + "'", s->value(), 0, 100))
        return;
    if (const Vehicle* v = Vehicle::playerVehicle) {
      if (!Within("tank", v->fuel, 0, 100)) return;
      metres += std::abs(v->forwardSpeed()) * Time::deltaTime;
    }
    handlers_.clear();
    app.engine().FindObjectsOfType<PlayerHandlerCarear>(handlers_);
    if (handlers_.size() > 1) return Fail(std::to_string(handlers_.size()) + " rickshaws");
    if (m->levelEnded && !ended_) {
      ended_ = true;
      ++ends;
    } else if (!m->levelEnded && ended_) {
      return Fail("the level ended, then went on");
    }
    const int delta = currency - currency_;
    currency_ = currency;
    if (delta != 0 && delta != kCoin && delta != kFine && delta != m->Current_LevelRewrad)
      return Fail("\"Currency\" changed by " + std::to_string(delta));
    coins += delta == kCoin;
    fines += delta == kFine;
    rewards += delta == m->Current_LevelRewrad;
    const bool panel = Active(m->Pause) || Active(m->Failed) || Active(m->Complete) || Active(m->rateus) ||
                       Active(m->FuelPanel) || Active(m->FuelPanel_fuelstation) || Active(m->loading) ||
                       Active(m->StarEngine) || Active(m->Timeline);
    if (Active(m->ControlButtons) || panel || m->levelEnded) {
      hidden_since_ = -1.0;
    } else {
      if (hidden_since_ < 0.0) hidden_since_ = now;
      if (now - hidden_since_ > kSoftLock) return Fail("driving buttons hidden for 30 s with no panel open");
    }
  }
  int ends = 0, coins = 0, fines = 0, rewards = 0;
  double metres = 0.0;  // driven by the rickshaw

 private:
  Ref<GameplayManger> manager_;
  bool ended_ = false;
  double hidden_since_ = -1.0;
  int currency_ = 0;
  std::vector<PlayerHandlerCarear*> handlers_;
};

}  // namespace
}  // namespace rk

int main(int argc, char** argv) {
  double minutes = 10.0, dt = 1.0 / 60.0, seed = 11.0;
  bool random = false;
  for (int i = 1; i < argc; ++i) random = random || std::string_view(argv[i]) == "--random";
  using rk::support::SoakArg;
  if (!SoakArg(argc, argv, "--minutes", &minutes) || !SoakArg(argc, argv, "--dt", &dt) ||
      !SoakArg(argc, argv, "--seed", &seed) || !(dt > 0.0 && dt <= 0.1) || !(minutes > 0.0)) {
    std::fprintf(stderr, "usage: rk_soak_career [--minutes M] [--dt STEP (0..0.1]] [--seed N] [--random]\n");
    return 2;
  }
  rk::HostOptions o = rk::support::HeadlessOptions("", "2");
  o.dt = dt;
  o.seed = static_cast<uint64_t>(seed);
  o.autopilot = !random;
  int status = 0;
  {
    rk::CareerInvariants checks;
    rk::RandomDriver driver(o.seed, random);
    rk::support::GameHarness game(o, {&driver, &checks});
    if (!game.started()) {
      std::fprintf(stderr, "soak: scene 2 did not start\n");
      return 2;
    }
    const auto frames = static_cast<uint64_t>(minutes * 60.0 / dt);
    uint64_t f = 0;
    for (; f < frames && !checks.failed(); ++f) game.Frames(1);
    status = rk::support::SoakStatus(checks);
    std::printf(
        "soak: %llu frames of %.4f s (%.1f min of game time), %d levels started, %d ended, %d coins, %d "
        "fines, %d rewards, %.0f m driven, %d back-offs\n",
        static_cast<unsigned long long>(f), dt, static_cast<double>(f) * dt / 60.0, driver.levels,
        checks.ends, checks.coins, checks.fines, checks.rewards, checks.metres, driver.backoffs);
  }
  return status;
}
