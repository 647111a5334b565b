#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenes/endless_scene.h"

namespace rk {
namespace {

// Where a finger rests to steer: the middle of each screen half, below the HUD's top row (normalised,
// origin top-left).
constexpr double kLeftX = 0.25, kRightX = 0.75, kSteerY = 0.62;

EndlessDriveSettings DriveSettings(const AutopilotSettings& s) {
  EndlessDriveSettings d;
  d.lookAheadSeconds = s.lookAheadSeconds;
  d.laneHalfWidth = s.laneHalfWidth;
  d.seek = s.seek;
  return d;
}

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings) : settings_(settings), driver_(DriveSettings(settings)) {}

void Autopilot::Press(GameApp& app, Hold side) {
  if (hold_ == side) return;
  if (hold_ != Hold::None) Release(app);
  app.input().PointerDownNormalized(side == Hold::Left ? kLeftX : kRightX, kSteerY);
  hold_ = side;
}

void Autopilot::Release(GameApp& app) {
  if (hold_ == Hold::None) return;
  app.input().PointerUp();
  hold_ = Hold::None;
}

bool Autopilot::ClickWhenReady(GameApp& app, const char* button) {
  if (dwell_button_ != button) {
    dwell_button_ = button;
    dwell_frames_ = 0;
  }
  if (cooldown_ > 0 || ++dwell_frames_ < settings_.panelDwellFrames) return false;
  Release(app);
  if (!app.ui().Click(button, nullptr)) return false;
  ++counters_.clicks;
  cooldown_ = settings_.clickCooldownFrames;
  dwell_button_ = nullptr;
  return true;
}

// Returns true while a screen other than the running game is up (then nothing steers).
bool Autopilot::HandlePanels(GameApp& app) {
  UISystem& ui = app.ui();
  const auto up = [&ui](const char* name) { return ui.FindButton(name) != nullptr; };
  switch (SceneManager::ActiveSceneIndex()) {
    case 0:
      if (up("AcceptButton")) ClickWhenReady(app, "AcceptButton");
      return true;
    case 1:
      // The menu: close an offer, claim a daily reward that opens by itself, then Play, the showroom's
      // Select, and the endless card (open once the guide allows it: after the endless run was played, or at
      // level 3).
      for (const char* step : {"CoinOfferPanelClose", "RaceOfferPanelClose", "RickshawOfferPanelClose",
                               "ClaimButton", "EndlessCard", "SelectButton", "PlayButton"}) {
        if (!up(step)) continue;
        if (const Button* b = ui.FindButton(step); b && b->interactable) {
          ClickWhenReady(app, step);
          break;
        }
      }
      return true;
    case 3:
      break;
    default:
      return true;
  }
  namespace n = endless_ui;
  if (HandleRacePanels(app)) return true;
  if (up(n::kRate)) {
    const int stars = std::clamp(settings_.stars, 1, 5);
    if (!rated_star_) {
      if (ClickWhenReady(app, n::kStars[stars - 1])) rated_star_ = true;
    } else {
      ClickWhenReady(app, n::kRate);
    }
    return true;
  }
  rated_star_ = false;
  // The run is over once the game-over panel is up, whatever else is still on screen.
  if (up(n::kGameOverRestart)) {
    if (ClickWhenReady(app, n::kGameOverRestart)) {
      ++counters_.runsEnded;
      revives_this_run_ = 0;
    }
    return true;
  }
  if (up(n::kFreeRevive)) {
    if (settings_.revivesPerRun < 0 || revives_this_run_ < settings_.revivesPerRun) {
      if (ClickWhenReady(app, n::kFreeRevive)) {
        ++revives_this_run_;
        ++counters_.revives;
      }
    } else {
      // No revive left to take: the count runs out and the game-over panel follows.
      Release(app);
    }
    return true;
  }
  if (up(n::kResume)) {
    ClickWhenReady(app, n::kResume);
    return true;
  }
  if (up(n::kTapToPlay)) {
    if (ClickWhenReady(app, n::kTapToPlay)) ++counters_.runsStarted;
    return true;
  }
  dwell_button_ = nullptr;
  return false;
}

void Autopilot::Steer(GameApp& app) {
  const Hold side = driver_.Decide(app);
  counters_.laneChanges = driver_.laneChanges();
  counters_.seekTurns = driver_.seekTurns();
  if (side == Hold::None)
    Release(app);
  else
    Press(app, side);
}

void Autopilot::BeforeFrame(GameApp& app, double) {
  if (cooldown_ > 0) --cooldown_;
  // Another finger (a stray tap) may have lifted the press this autopilot was holding.
  if (hold_ != Hold::None && !Input::GetMouseButton(0)) hold_ = Hold::None;
  const bool panel = HandlePanels(app);
  const Endlessgameplaymanger* run = Endlessgameplaymanger::instance;
  const bool driving = !panel && SceneManager::ActiveSceneIndex() == 3 && run && run->stargame &&
                       !Endlessgameplaymanger::gameOver;
  ++(driving ? counters_.drivingFrames : counters_.idleFrames);
  if (panel) {
    driver_.Forget();
    if (SceneManager::ActiveSceneIndex() != 3) Release(app);
    return;
  }
  Steer(app);
  SpendRaceBoost(app);
}

}  // namespace rk
