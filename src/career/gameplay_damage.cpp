// Damage, fuel, refuelling and repair of the career manager.
#include <algorithm>
#include <string>

#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "career/player_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle.h"

namespace rk {
namespace {

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

constexpr float kHealthStep = 0.15f;      // bar points per step of the health-bar update
constexpr float kHealthStepWait = 0.25f;  // s of game time between steps (divided by incrementalSpeed)
constexpr float kFuelOutBelow = 0.2f;     // litres: the tank counts as empty below this
constexpr float kFullTank = 100.0f;       // litres
constexpr float kRefuelSeconds = 4.0f;    // s of game time at a station
constexpr float kRepairSeconds = 4.0f;    // s of real time at the repair point

}  // namespace

// Direction 1 is damage: the bar falls by `value`, and reaching 0 fails the level. Direction -1 is a repair:
// the bar rises by `value`, never past 100, and never fails the level.
void GameplayManger::damagecall(float value, float direction) {
  Slider* bar = HealthBar.get();
  if (!bar || levelEnded) return;
  const float health = bar->value();
  if (health < 0.0f || health > 100.0f) return;
  if (direction < 0.0f) {
    previoushealth = std::min(health + value, 100.0f);
  } else {
    previoushealth = health - value;
    if (previoushealth <= 0.0f) {
      log::info("health " + std::to_string(previoushealth));
      LevelFail();
      bar->SetValue(0.0f);
      return;
    }
  }
  log::info("health " + std::to_string(previoushealth));
  StartCoroutine(HealthBarUpdate(direction));
}

Routine GameplayManger::HealthBarUpdate(float direction) {
  const Ref<Slider> bar_ref = HealthBar;
  while (Slider* bar = bar_ref.get()) {
    const bool falling = direction >= 0.0f;
    if (falling ? bar->value() <= previoushealth : bar->value() >= previoushealth) co_return;
    bar->SetValue(bar->value() + direction * -kHealthStep);
    co_await seconds(kHealthStepWait / incrementalSpeed);
    if (Slider* b = bar_ref.get(); b && b->value() > 100.0f) b->SetValue(100.0f);
  }
}

void GameplayManger::Challanwarning() {
  updategameplaycoin();
  Show(Challan, false);
  Show(Challan, true);
}

void GameplayManger::FuelStep(Vehicle& car) {
  if (Slider* bar = FuelBar.get()) {
    bar->SetValue(car.fuel);
    if (bar->value() < kFuelOutBelow && !isfuelfinish) finishfuel();
  }
}

void GameplayManger::finishfuel() {
  if (levelEnded) return;
  isfuelfinish = true;
  Show(FuelPanel, true);
  SetStopHold(true);
  if (Vehicle* v = vehicle()) v->StopEngine();
}

void GameplayManger::Rewardfuel() {
  if (levelEnded) return;
  Show(FuelPanel, false);
  SetStopHold(false);
  if (Vehicle* v = vehicle()) {
    v->StartEngine();
    v->fuel = kFullTank;
  }
  isfuelfinish = false;
}

void GameplayManger::fuelrefillcall() { StartCoroutine(FuelRefilling()); }

Routine GameplayManger::FuelRefilling() {
  if (Vehicle* v = vehicle()) v->StopEngine();
  Show(FuelPanel_fuelstation, true);
  co_await seconds(kRefuelSeconds);
  Show(FuelPanel_fuelstation, false);
  SetStopHold(false);
  if (Vehicle* v = vehicle(); v && !levelEnded) {
    v->StartEngine();
    v->fuel = kFullTank;
  }
  // On a fuel level the route begins after refuelling; a later refuel must not bring the pick-up back.
  if (LevelHandler* route = LevelHandler::Instance; route && route->Fuellevel && route->waitingForPickup()) {
    Show(route->Pickpoint, true);
    Show(route->Pickpath, true);
  }
}

void GameplayManger::finishrepair() { StartCoroutine(FinsihRepairing()); }

Routine GameplayManger::Startrepairwait() {
  Show(fadein, true);
  co_await real_seconds(3.0f);
  if (LevelHandler* route = LevelHandler::Instance) {
    route->passengeroff();
    route->GoforRepairing();
  }
  Show(fadein, false);
  Show(Notification, true);
  if (Text* t = Instruction.get(); t && InstructionText.size() > 2) t->text = InstructionText[2];
  if (PlayerHandlerCarear* h = PlayerHandlerCarear::Instance) h->ControlReset();
}

Routine GameplayManger::FinsihRepairing() {
  Show(Notification, true);
  if (PlayerHandlerCarear* h = PlayerHandlerCarear::Instance) {
    if (AudioSource* danger = h->danger.get()) {
      danger->setEnabled(false);
      danger->clip = h->repair;
      danger->setEnabled(true);
    }
  }
  if (Text* t = Instruction.get(); t && InstructionText.size() > 3) t->text = InstructionText[3];
  co_await real_seconds(kRepairSeconds);
  if (!levelEnded) StartCoroutine(CareerCompletion());
}

}  // namespace rk
