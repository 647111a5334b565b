#pragma once
// The race as a test, a benchmark or the soak plays it: the headless game on a data directory of its own,
// the stored choices of a race ("Multiplayer" = 1, both rickshaws), scene 3 loaded for it, and the
// autopilot (with any further listeners) playing through the same input as a player.
#include <initializer_list>
#include <memory>

#include "app/autopilot.h"
#include "endless/endless_manager.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"
#include "support/game_harness.h"

namespace rk::support {

class RaceGame {
 public:
  explicit RaceGame(uint64_t seed, AutopilotSettings settings = {},
                    std::initializer_list<FrameListener*> more = {}, double dt = 1.0 / 60.0)
      : autopilot_(settings) {
    HostOptions o = HeadlessOptions("", "3");
    o.seed = seed;
    o.online = false;
    o.dt = dt;
    listeners_.push_back(&autopilot_);
    for (FrameListener* l : more) listeners_.push_back(l);
    game_ = std::make_unique<GameHarness>(o);
    for (FrameListener* l : listeners_) game_->app().AddFrameListener(l);
    ProgressStore& store = ProgressPrefs::Get();
    store.SetInt("Multiplayer", 1);
    store.SetInt("SelectedPlayer", static_cast<int>(seed % 3));
    store.SetInt("SelectedPlayerAi", static_cast<int>((seed / 3) % 3));
    // Rated already: every race goes straight to its result panel.
    store.SetInt("Rate_Stars", 5);
    SceneManager::LoadScene(3);
    game_->Frames(2);
  }

  GameHarness& game() { return *game_; }
  const Autopilot& autopilot() const { return autopilot_; }
  void Frames(uint64_t n) { game_->Frames(n); }
  uint64_t Races() const { return autopilot_.counters().racesWon + autopilot_.counters().racesLost; }
  // Plays until `races` more races have been left through their result panel (or `most_frames` passed).
  void PlayRaces(uint64_t races, uint64_t most_frames = 200000) {
    const uint64_t target = Races() + races;
    for (uint64_t f = 0; f < most_frames && Races() < target; ++f) game_->Frames(1);
  }

 private:
  Autopilot autopilot_;
  std::vector<FrameListener*> listeners_;
  std::unique_ptr<GameHarness> game_;
};

}  // namespace rk::support
