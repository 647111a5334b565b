// The autopilot in the race: the result panels (restart, counting the outcome) and the stored boosts.
#include "app/autopilot.h"
#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenes/race_scene.h"

namespace rk {

// True means a restart button is up, even on a frame where ClickWhenReady did not click; the
// counters and the revive count change only when it returns true.
bool Autopilot::HandleRacePanels(GameApp& app) {
  UISystem& ui = app.ui();
  const Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  for (const char* restart : {race_ui::kWinRestart, race_ui::kLoseRestart}) {
    if (!ui.FindButton(restart)) continue;
    // Read before the click. The outcome comes from _1stpos, not from which button was found, and
    // counts as lost without a manager.
    const bool won = gm && gm->_1stpos;
    if (ClickWhenReady(app, restart)) {
      ++(won ? counters_.racesWon : counters_.racesLost);
      revives_this_run_ = 0;
    }
    return true;
  }
  return false;
}

void Autopilot::SpendRaceBoost(GameApp& app) {
  const CarControls* car = CarControls::instance;
  if (!car || car->isboost || !car->isControl || Endlessgameplaymanger::boostcount <= 0) return;
  const Button* boost = app.ui().FindButton(race_ui::kBoost);
  if (!boost || !boost->interactable) return;
  // A boost is counted only when Click returns true.
  if (app.ui().Click(race_ui::kBoost, nullptr)) ++counters_.boosts;
}

}  // namespace rk
