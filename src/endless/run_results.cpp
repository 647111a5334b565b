// The end of an endless run or a race: the payout into "Currency", the analytics event, the race's finish
// cut-scene, the rating prompt on every other ended run, the result panels and the payout count-up.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/race_opponent.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"
#include "world/car_spawner.h"
#include "world/move_object.h"

namespace rk {
namespace {

constexpr float kMinDistanceKm = 0.05f;  // below it the distance pays the minimum
constexpr int kMinDistanceCoins = 10;
constexpr float kCoinsPerKm = 200.0f;
constexpr int kSmallPayout = 500;         // payouts up to this count up by 10, larger ones by 100
constexpr float kCutsceneSeconds = 5.0f;  // the race's finish cut-scene, real time
constexpr float kAnnounceSeconds = 5.0f;  // the race result's announcement, real time
constexpr float kCountUpTick = 0.005f;    // real seconds between count-up steps (at most one per frame)

SoundManager* Sound() { return SoundManager::Instance; }
ProgressStore& Store() { return ProgressPrefs::Get(); }

GameObject* Child(GameObject* parent, int index) {
  if (!parent || index < 0 || parent->transform().childCount() <= index) return nullptr;
  return &parent->transform().GetChild(index)->gameObject();
}

}  // namespace

// ----- Payout and text rules -----

int Endlessgameplaymanger::WholeCoins(float amount) {
  if (!(amount > 0.0f)) return 0;
  if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(amount);
}

int Endlessgameplaymanger::DistanceCoins(float km) {
  if (!(km >= kMinDistanceKm)) return kMinDistanceCoins;
  return WholeCoins(km * kCoinsPerKm);
}

int Endlessgameplaymanger::AddCoins(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Endlessgameplaymanger::CountUpStep(int current, int total) {
  const int step = total <= kSmallPayout ? 10 : 100;
  return std::clamp(AddCoins(current, step), 0, std::max(total, 0));
}

std::string Endlessgameplaymanger::Fixed(float value, int decimals) {
  if (!std::isfinite(value)) return "0";
  decimals = std::clamp(decimals, 0, 6);
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(static_cast<double>(value) * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return n > 0 ? std::string(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1))) : std::string("0");
}

std::string Endlessgameplaymanger::Number(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0f) return "0";
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

// ----- End of run -----

void Endlessgameplaymanger::fail() {
  // A crash after the payout can reopen the revive panel, whose count-down then lands here again: the panel
  // goes away every time, the payout happens once.
  SetActive(revivepanel, false);
  if (paid_) return;
  paid_ = true;
  gameOver = true;
  SetActive(gameUI, false);

  coincollected = coins;
  const std::string collected = Number(coincollected);
  SetText(coinscollectedtxt, collected);
  SetText(win_coinscollectedtxt, collected);

  distancecoins = DistanceCoins(distance);
  const std::string byDistance = std::to_string(distancecoins);
  SetText(distancecoinstxt, byDistance);
  SetText(win_distancecoinstxt, byDistance);

  Totalreward = AddCoins(distancecoins, WholeCoins(coincollected));

  ProgressStore& store = Store();
  const int balance = store.GetInt("Currency");
  store.SetInt("peviousreward", balance);
  store.SetInt("Currency", AddCoins(balance, Totalreward));

  if (InRace()) {
    StartCoroutine(EndSequence(kCutsceneSeconds));
    Analytics::LogEvent("Multiplayercomplete");
  } else {
    StartCoroutine(AdWait());
    Analytics::LogEvent("ENDLESSMODE FAILED");
  }
}

Routine Endlessgameplaymanger::EndSequence(float wait) {
  if (!after_Revive) {
    endcutscene();
    co_await real_seconds(wait);
  }
  co_await AdWait();
}

void Endlessgameplaymanger::endcutscene() {
  CarControls* car = CarControls::instance;
  if (car) car->stopeffectoncrash();
  if (SoundManager* s = Sound()) s->CeleberationSound();
  if (car) car->isControl = false;
  if (CarSpawner* spawner = CarSpawner::instance) {
    GameObject* cam = spawner->Cam.get();
    Transform* rig = cam ? cam->transform().parent() : nullptr;
    if (rig) {
      for (const auto& c : rig->gameObject().components()) {
        const TypeInfo* type = Registry::Of(*c);
        if (type && type->name == "Cameeffect") c->setEnabled(false);
      }
      Tweens::Play(rig->gameObject(), "finish");
    }
  }
  SetActive(finsihparticle, true);
  if (MoveObject* road = Road.get()) road->setEnabled(false);
  if (car) car->ActiveTrafficvehicles();
  SetOpponentFlag(engine(), "Ismove", true);
}

Routine Endlessgameplaymanger::AdWait() {
  if (SoundManager* s = Sound()) s->Pause();
  SetActive(loading, true);
  co_await real_seconds(0.5f);
  co_await real_seconds(1.5f);
  // The prompt is offered at the first, third, fifth ... ended run of the app run, until the player has
  // given more than two stars.
  SetActive(loading, false);
  if (FAILEDNO % 2 != 0 || Store().GetInt("Rate_Stars") > 2)
    FinsihPanel_decision();
  else
    SetActive(Rateus, true);
  // INT_MAX is odd, so wrapping to 0 keeps the alternation.
  FAILEDNO = FAILEDNO == std::numeric_limits<int>::max() ? 0 : FAILEDNO + 1;
}

void Endlessgameplaymanger::afterrate() {
  SetActive(loading, false);
  FinsihPanel_decision();
}

void Endlessgameplaymanger::FinsihPanel_decision() {
  const int mode = Store().GetInt("Multiplayer");
  if (mode == 1)
    StartCoroutine(PositionWait());
  else if (mode == 0)
    SetActive(gameOverPanel, true);
}

Routine Endlessgameplaymanger::PositionWait() {
  GameObject* panel = _1stpos ? Youwin.get() : _2ndpos ? Youlose.get() : nullptr;
  if (!panel) co_return;
  Ref<GameObject> shown = panel;
  panel->SetActive(true);
  if (GameObject* announce = Child(panel, 1)) announce->SetActive(true);
  co_await real_seconds(kAnnounceSeconds);
  if (SoundManager* s = Sound()) s->Pause();
  if (GameObject* p = shown.get()) {
    if (GameObject* announce = Child(p, 1)) announce->SetActive(false);
    if (GameObject* result = Child(p, 0)) result->SetActive(true);
  }
  Time::timeScale = 0.0f;
}

void Endlessgameplaymanger::ScoreCounter() {
  StopCoroutine(count_up_);
  count_up_ = StartCoroutine(CountUp());
}

Routine Endlessgameplaymanger::CountUp() {
  // The payout is already stored; the count-up only animates it, in real time so it runs while paused.
  while (currentcoins < Totalreward) {
    co_await real_seconds(kCountUpTick);
    currentcoins = CountUpStep(currentcoins, Totalreward);
    SetActive(cointoanimate, true);
    const std::string counted = std::to_string(currentcoins);
    const std::string balance = std::to_string(AddCoins(Store().GetInt("peviousreward"), currentcoins));
    SetText(Totalrewardtxt, counted);
    if (win_Totalrewardtxt) {
      SetText(win_Totalrewardtxt, counted);
      SetText(win_Gamerewardtxt, balance);
    }
    SetText(Gamerewardtxt, balance);
    if (AudioSource* source = countersound.get()) source->ignoreListenerPause = true;
    if (SoundManager* s = Sound()) s->countingSound();
  }
  SetActive(cointoanimate, false);
}

}  // namespace rk
