// The race soak (see README.md): the autopilot races race after race headless, and the race's invariants
// are checked after every frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_listener.h"
#include "app/game_app.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"
#include "race/ai_rikshaw_control.h"
#include "support/race_game.h"
#include "support/soak_checks.h"
#include "world/object_pool.h"

namespace rk {
namespace {

class RaceInvariants : public support::InvariantChecker {
 public:
  void AfterFrame(GameApp& app, double) override {
    if (!failure.empty()) return;
    ++frame_;
    const Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    if (!gm || SceneManager::ActiveSceneIndex() != 3) return;
    // A new scene (the next race): its manager is a new one, whose start (the reset of the run's
    // statics) comes with the next frame.
    if (gm->gameObject().serial() != manager_) {
      manager_ = gm->gameObject().serial();
      ended_ = false;
      paid_ = false;
      ++races_started;
      last_currency_ = ProgressPrefs::Get().GetInt("Currency");
      return;
    }
    const int currency = ProgressPrefs::Get().GetInt("Currency");
    if (currency != last_currency_) {
      // One payout per race, of exactly the race's reward, once the race has ended.
      if (paid_) return Fail("a second payout in one race");
      if (!Endlessgameplaymanger::gameOver) return Fail("a payout before the race ended");
      if (currency - last_currency_ != gm->Totalreward)
        return Fail("paid " + std::to_string(currency - last_currency_) + ", the reward is " +
                    std::to_string(gm->Totalreward));
      paid_ = true;
      ++payouts;
      last_currency_ = currency;
    }
    if (Endlessgameplaymanger::gameOver && !ended_) {
      ended_ = true;
      ++finishes;
      if (gm->_1stpos == gm->_2ndpos) return Fail("a race ended with neither or both places");
      ++(gm->_1stpos ? won : lost);
    }
    if (ended_ && !Endlessgameplaymanger::gameOver) return Fail("an ended race started again in its scene");
    if (const AIRikshawControl* ai = AIRikshawControl::Instance) {
      constexpr float kRoad = 5.36f + 1e-3f;  // the outer lanes' |z|, and a little
      if (!Within("the opponent's z", ai->transform().position().z, -kRoad, kRoad)) return;
      if (!std::isfinite(ai->transform().position().x)) return Fail("the opponent's x is not a number");
      most_rays = std::max(most_rays, ai->raysThisFrame());
      if (ai->crashed() && !was_crashed_) ++crashes;
      was_crashed_ = ai->crashed();
      if (ai->movespeed != 0.0f && !was_changing_) ++lane_changes;
      was_changing_ = ai->movespeed != 0.0f;
    }
    if (const ObjectPool* pool = app.engine().FindObjectOfType<ObjectPool>(); pool && frame_ % 15 == 0)
      for (const auto* list : {&pool->cars, &pool->roadSideObjects})
        for (const poolObject& kind : *list)
          if (support::ParkedTwice(kind)) return Fail("a copy parked twice");
  }

  int races_started = 0, finishes = 0, payouts = 0, won = 0, lost = 0, crashes = 0, lane_changes = 0;
  int most_rays = 0;

 private:
  uint64_t manager_ = 0;  // serial of the run manager's object: one per scene start
  bool ended_ = false, paid_ = false, was_crashed_ = false, was_changing_ = false;
  int last_currency_ = 0;
};

}  // namespace
}  // namespace rk

int main(int argc, char** argv) {
  double races = 20.0, dt = 1.0 / 60.0, seed = 3.0;
  using rk::support::SoakArg;
  if (!SoakArg(argc, argv, "--races", &races) || !SoakArg(argc, argv, "--dt", &dt) ||
      !SoakArg(argc, argv, "--seed", &seed) || !(dt > 0.0 && dt <= 0.1) || !(races >= 1.0)) {
    std::fprintf(stderr, "usage: rk_soak_race [--races N] [--dt STEP (0..0.1]] [--seed N]\n");
    return 2;
  }
  int status = 0;
  {
    rk::RaceInvariants checks;
    rk::support::RaceGame race(static_cast<uint64_t>(seed), {}, {&checks}, dt);
    const auto target = static_cast<uint64_t>(races);
    // A race takes well under a minute and a half of game time, its end included.
    const auto most_frames = static_cast<uint64_t>(target * 90.0 / dt);
    uint64_t f = 0;
    for (; f < most_frames && !checks.failed() && race.Races() < target; ++f) race.Frames(1);
    if (race.Races() < target)
      checks.Fail("only " + std::to_string(race.Races()) + " races ended in " + std::to_string(f) +
                  " frames");
    if (checks.payouts != checks.finishes)
      checks.Fail(std::to_string(checks.finishes) + " finishes and " + std::to_string(checks.payouts) +
                  " payouts");
    status = rk::support::SoakStatus(checks);
    const rk::Autopilot::Counters& c = race.autopilot().counters();
    std::printf(
        "soak: %llu frames of %.4f s, %d races started, %d finished (%d won, %d lost), %d payouts, %llu "
        "boosts "
        "spent, opponent: %d crashes, %d lane changes, at most %d rays a frame\n",
        static_cast<unsigned long long>(f), dt, checks.races_started, checks.finishes, checks.won,
        checks.lost, checks.payouts, static_cast<unsigned long long>(c.boosts), checks.crashes,
        checks.lane_changes, checks.most_rays);
  }
  return status;
}
