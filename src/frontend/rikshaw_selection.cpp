/*
 * Drives the showroom from one index, VehicleID, and the progress store. Browsing changes the
 * index and buying changes the store; both then call DisplayStats, which rebuilds the whole
 * screen, so no handler updates single widgets for them. Selecting writes the index for later
 * readers and moves on to the mode screen. Unset scene references are skipped throughout.
 */
#include "frontend/rikshaw_selection.h"

#include <fmt/format.h>

#include <algorithm>

#include "frontend/menu_screens_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

constexpr int kVideoReward = 200;  // coins of one rewarded video in the coin shop

void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

// A figure in default number formatting followed by " %": 70 shows as "70 %".
void ShowFigure(const Ref<Text>& text, const Ref<Image>& bar, float figure) {
  SetText(text, fmt::format("{} %", figure));
  // The bar takes a fraction: a figure of 70 fills it to 0.7.
  if (Image* b = bar.get()) b->SetFillAmount(figure / 100.0f);
}

void Show(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

void OpenScreen(ScreenType type) {
  if (MenuScreensController* screens = MenuScreensController::Instance) screens->OpenScreens(type);
}

}  // namespace

// With three rickshaws, a stored 5 reads as 2 and a stored -1 as 0.
int ReadSelectedPlayer(int count) {
  const int stored = ProgressPrefs::Get().GetInt("SelectedPlayer", 0);
  // Must come before the clamp, whose upper bound would be -1 for an empty list, and std::clamp is
  // undefined when the bounds are reversed.
  if (count <= 0) return 0;
  const int index = std::clamp(stored, 0, count - 1);
  if (index != stored)
    log::warn(fmt::format("showroom: \"SelectedPlayer\" = {} is outside the {} rickshaws; read as {}", stored,
                          count, index));
  return index;
}

void RikshawSelection::Awake() { Instance = this; }

void RikshawSelection::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Starts on the last selected rickshaw; browsing alone is not saved.
void RikshawSelection::Start() {
  VehicleID = ReadSelectedPlayer(static_cast<int>(_vehicle.size()));
  DisplayStats();
}

// Null when the index is outside the list, the entry is unset or the entry carries no stats.
// Callers must check it.
const RikshawStats* RikshawSelection::Shown() const {
  if (VehicleID < 0 || VehicleID >= static_cast<int>(_vehicle.size())) return nullptr;
  const Rikshaw* r = _vehicle[VehicleID].get();
  return r ? r->_RikshawStats.get() : nullptr;
}

// Coins and models are refreshed before the stats check, so they stay correct even for an entry
// without stats; figures, buttons and price then keep their previous state.
void RikshawSelection::DisplayStats() {
  ProgressStore& store = ProgressPrefs::Get();
  SetText(Coins, std::to_string(store.GetInt("Currency", 0)));
  // Activates the model at VehicleID and hides the rest, relying on the models being in the same
  // order as _vehicle.
  for (int i = 0; i < static_cast<int>(RikhshawModels.size()); ++i) Show(RikhshawModels[i], i == VehicleID);
  const RikshawStats* s = Shown();
  if (!s) return;
  ShowFigure(Speed, SpeedBar, s->Speed);
  ShowFigure(Grip, GripBar, s->Grip);
  ShowFigure(Accelration, AccelrationBar, s->Accelration);
  ShowFigure(Brake, BrakeBar, s->brake);
  // A price of 0 counts as owned without any key in the store; otherwise the key must hold exactly
  // 1.
  const bool owned = s->Price == 0 || store.GetInt(s->OwnedKey(), 0) == 1;
  Show(Buy, !owned);
  Show(Select, owned);
  SetText(Price, owned ? std::string() : std::to_string(s->Price));
  // The label around the price is hidden as well, or an owned rickshaw would show an empty price
  // tag.
  if (Text* price = Price.get())
    if (Transform* label = price->transform().parent()) label->gameObject().SetActive(!owned);
}

void RikshawSelection::PositiveIncr() {
  const int count = static_cast<int>(_vehicle.size());
  if (count == 0) return;
  // With three entries, index 2 steps to (2 + 1) % 3 = 0.
  VehicleID = (VehicleID + 1) % count;
  DisplayStats();
}

void RikshawSelection::NegativeIncr() {
  const int count = static_cast<int>(_vehicle.size());
  if (count == 0) return;
  // The count is added first because % keeps the sign in C++: from index 0 of three, (0 - 1 + 3) %
  // 3 = 2, whereas -1 % 3 would give -1.
  VehicleID = (VehicleID - 1 + count) % count;
  DisplayStats();
}

void RikshawSelection::OnClickBuy() {
  const RikshawStats* s = Shown();
  if (!s) return;
  ProgressStore& store = ProgressPrefs::Get();
  const int coins = store.GetInt("Currency", 0);
  // At a price of 500, a balance of 500 opens the shop, while 501 buys and leaves 1 coin.
  if (coins <= s->Price) {
    OpenScreen(ScreenType::CoinsShop);
    return;
  }
  // Both values are written before DisplayStats, which reads them back to show the new balance and
  // swap Buy for Select.
  store.SetInt("Currency", coins - s->Price);
  store.SetInt(s->OwnedKey(), 1);
  DisplayStats();
  if (SoundManager* sound = SoundManager::Instance) sound->BoostPickSound();
  Show(congrats, true);
}

// Does not check ownership: DisplayStats keeps Select hidden for a rickshaw not owned, and
// TryThisRikshaw depends on getting through without it.
void RikshawSelection::SelectRikshaw() {
  ProgressPrefs::Get().SetInt("SelectedPlayer", VehicleID);
  OpenScreen(ScreenType::ModeSelction);
}

// The player drives the rickshaw on show without buying it: the ownership key stays unwritten.
void RikshawSelection::TryThisRikshaw() { SelectRikshaw(); }

// Updates only the coin text, since a new balance changes nothing else that DisplayStats shows:
// Buy depends on ownership, not on coins.
void RikshawSelection::GiveRewaredVideoRewards() {
  ProgressStore& store = ProgressPrefs::Get();
  store.SetInt("Currency", store.GetInt("Currency", 0) + kVideoReward);
  SetText(Coins, std::to_string(store.GetInt("Currency", 0)));
}

// The rewarded-ad buttons (WatchVideo components) run the ad; this screen has nothing to do for it.
void RikshawSelection::WatchVideo() {}

void RikshawSelection::CloseCongrats() { Show(congrats, false); }

// The strings are the names registry lookups use, so they must keep their spelling even if a C++
// member is renamed.
RK_REGISTER(RikshawSelection) {
  r.field("Instance", &RikshawSelection::Instance);
  r.field("_vehicle", &RikshawSelection::_vehicle);
  r.field("VehicleID", &RikshawSelection::VehicleID);
  r.field("Speed", &RikshawSelection::Speed);
  r.field("Grip", &RikshawSelection::Grip);
  r.field("Brake", &RikshawSelection::Brake);
  r.field("Accelration", &RikshawSelection::Accelration);
  r.field("Price", &RikshawSelection::Price);
  r.field("Coins", &RikshawSelection::Coins);
  r.field("SpeedBar", &RikshawSelection::SpeedBar);
  r.field("GripBar", &RikshawSelection::GripBar);
  r.field("BrakeBar", &RikshawSelection::BrakeBar);
  r.field("AccelrationBar", &RikshawSelection::AccelrationBar);
  r.field("Buy", &RikshawSelection::Buy);
  r.field("Select", &RikshawSelection::Select);
  r.field("congrats", &RikshawSelection::congrats);
  r.field("RikhshawModels", &RikshawSelection::RikhshawModels);
  r.op("DisplayStats", &RikshawSelection::DisplayStats);
  r.op("PositiveIncr", &RikshawSelection::PositiveIncr);
  r.op("NegativeIncr", &RikshawSelection::NegativeIncr);
  r.op("OnClickBuy", &RikshawSelection::OnClickBuy);
  r.op("SelectRikshaw", &RikshawSelection::SelectRikshaw);
  r.op("TryThisRikshaw", &RikshawSelection::TryThisRikshaw);
  r.op("GiveRewaredVideoRewards", &RikshawSelection::GiveRewaredVideoRewards);
  r.op("WatchVideo", &RikshawSelection::WatchVideo);
  r.op("CloseCongrats", &RikshawSelection::CloseCongrats);
}

}  // namespace rk
