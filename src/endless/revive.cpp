#include "endless/revive.h"

#include "ads/ads_controller.h"
#include "endless/endless_manager.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace rk {

void Revive::OnEnable() {
  countdown = 5.0f;
  count = true;
}

void Revive::Update() {
  if (!count) return;
  // The count holds while a rewarded ad for the revive is on its way or on screen.
  if (AdsController* ads = AdsController::_instance; ads && ads->rewardedFlowRunning()) return;
  countdown -= Time::deltaTime;
  if (countdown > 0.5f) {
    if (Text* t = countdowntxt.get()) t->text = Endlessgameplaymanger::Fixed(countdown, 0);
    return;
  }
  if (Text* t = countdowntxt.get()) t->text = "0";
  count = false;
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (ProgressPrefs::Get().GetInt("Multiplayer") == 1) {
    // An expired revive panel loses the race.
    Endlessgameplaymanger::gameOver = true;
    if (gm) {
      gm->_1stpos = false;
      gm->_2ndpos = true;
      gm->after_Revive = true;
    }
  }
  if (gm) gm->fail();
}

void Revive::OnDisable() {
  count = false;
  countdown = 3.5f;
}

RK_REGISTER(Revive) {
  r.field("countdowntxt", &Revive::countdowntxt);
  r.field("countdown", &Revive::countdown);
  r.field("count", &Revive::count);
}

}  // namespace rk
