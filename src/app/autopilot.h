#pragma once
// The autopilot: plays the endless run as a player would, through the same input. The host ticks it
// before each frame (it is not a game component and never writes game state). It may look at the world —
// where the player's rickshaw is, where the traffic, construction areas and trains ahead are — but it acts
// only by pressing and releasing the pointer on the left or right half of the screen, and by clicking the
// screen's buttons by name through the UI (UISystem::Click), like a finger would.
//
// What it does: accepts the privacy policy and picks the endless run from the menu; taps to play; drives
// (autopilot_endless.h: keeps to a clear lane, and with `seek` steers towards pickups and carriers); takes
// the free revive (up to `revivesPerRun` times a run, then lets the count run out); rates the game when
// asked; on the game-over panel starts the next run, and taps to play it, so it plays on run after run;
// resumes when a stray tap paused the game. The game-over panel wins over a revive panel still on screen.
// In the race it drives the same way, spends each stored boost at once, and restarts from the result
// panel, so it races on race after race.
#include <cstdint>

#include "app/autopilot_endless.h"
#include "app/frame_listener.h"

namespace rk {

class GameApp;
class GameObject;

struct AutopilotSettings {
  int revivesPerRun = 2;          // free revives taken per run; then the run is let end (-1: always revive)
  int stars = 3;                  // stars given when the rating prompt asks
  float lookAheadSeconds = 1.6f;  // something reaching the rickshaw sooner than this is avoided, s
  float laneHalfWidth = 1.5f;     // an obstacle this close to a lane's z (units) is in that lane
  int panelDwellFrames = 30;      // frames a panel is left on screen before its button is pressed
  int clickCooldownFrames = 12;   // frames between two clicks, so the first has taken effect
  bool seek = false;              // steer towards pickups and carriers (--autopilot-seek)
};

class Autopilot : public FrameListener {
 public:
  explicit Autopilot(AutopilotSettings settings = {});

  // Looks at the state the last frame left and queues this frame's input.
  void BeforeFrame(GameApp& app, double real_dt) override;

  // What it has done so far (tests and benchmarks read these).
  struct Counters {
    uint64_t clicks = 0;
    uint64_t laneChanges = 0;  // to avoid something
    uint64_t seekTurns = 0;    // towards a pickup or a carrier
    uint64_t runsStarted = 0;  // taps to play
    uint64_t revives = 0;
    uint64_t runsEnded = 0;  // game-over panels left through their restart
    uint64_t racesWon = 0;   // race result panels left through their restart, by outcome
    uint64_t racesLost = 0;
    uint64_t boosts = 0;  // stored race boosts spent
    // Frames with the endless run going (started, not over) and no panel up: the rickshaw driving, or
    // crashing; and all other frames (menus, panels, tap to play, the end of a run, loading).
    uint64_t drivingFrames = 0;
    uint64_t idleFrames = 0;
  };
  const Counters& counters() const { return counters_; }

 private:
  using Hold = EndlessDriver::Hold;

  bool ClickWhenReady(GameApp& app, const char* button);
  bool HandlePanels(GameApp& app);
  // The race (autopilot_race.cpp): its result panels, and the stored boosts spent while driving.
  bool HandleRacePanels(GameApp& app);
  void SpendRaceBoost(GameApp& app);
  void Steer(GameApp& app);
  void Press(GameApp& app, Hold side);
  void Release(GameApp& app);

  AutopilotSettings settings_;
  Counters counters_;
  EndlessDriver driver_;
  Hold hold_ = Hold::None;
  int cooldown_ = 0;
  const char* dwell_button_ = nullptr;
  int dwell_frames_ = 0;
  int revives_this_run_ = 0;
  bool rated_star_ = false;
};

}  // namespace rk
