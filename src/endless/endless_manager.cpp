/*
 * Runs an endless run or race while it is being played, along with its pause menu, options and
 * revive. Awake publishes the static instance and applies the stored letters and camera position,
 * then Start resets the counters and launches the countdown routine. Update adds distance and
 * drains fuel while stargame is set and gameOver is not. TapToPlay sets stargame, an empty tank
 * clears it and shows the revive panel, and Freerevive sets it again. Distance and fuel both read
 * ScrollTexture::scrollSpeed, so a speed change alters them together. Mode and options live in the
 * progress store and are read again at the point of use.
 */
#include "endless/endless_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "ads/ad_break.h"
#include "ads/ads_controller.h"
#include "endless/car_controls.h"
#include "endless/race_opponent.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

// The ended-run count lives for the app run: a new run of the app starts it at 0 again.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Endlessgameplaymanger::FAILEDNO = 0; });

// Update switches to the closing message at 0.5, so the numbers 3, 2 and 1 get one second each.
constexpr float kCountdownSeconds = 3.5f;    // start value of the countdown text
// The closing message appears after 3.5 - 0.5 = 3 s, so it has about one second before this delay
// ends.
constexpr float kGameUiDelay = 4.0f;         // seconds of game time until the game UI shows
// At run speed 7 this gives 7 x 0.005 = 0.035 km per second, or about 29 seconds for one
// kilometre.
constexpr float kKmPerSpeedSecond = 0.005f;  // run distance per run-speed unit and second
// At run speed 7 the tank loses 0.7 percent per second, so going from 100 to the fuel-out limit of
// 1 takes about 141 seconds.
constexpr float kFuelPerSpeedSecond = 0.1f;  // fuel percent drained per run-speed unit and second
constexpr int kRunSpeed = 7;                 // top speed after tap-to-play and after a revive
constexpr int kReviveSpeed = 4;              // the road's speed while the revive panel is shown

// The result may be null, so callers test it before playing or pausing anything.
SoundManager* Sound() { return SoundManager::Instance; }
ProgressStore& Store() { return ProgressPrefs::Get(); }

// Calls a registered operation on the first active component of a type that registered under `type_name`
// (components of other owners that this manager meets only by name).
void CallByTypeName(Engine& engine, std::string_view type_name, std::string_view op) {
  // Finding no match is not an error: the call then simply does nothing. The return right after
  // the call also leaves both loops, so an operation that adds or removes objects cannot disturb a
  // walk still in progress.
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      const TypeInfo* type = Registry::Of(*c);
      if (type && type->name == type_name && c->enabled()) {
        Registry::Call(*c, op);
        return;
      }
    }
  }
}

}  // namespace

// ----- Lifecycle -----

void Endlessgameplaymanger::Awake() {
  instance = this;
  stargame = false;
  if (screenTransition) screenTransition->gameObject().SetActive(true);
  ProgressStore& store = Store();
  // Both keys are seeded before LetterONOff and changeCameraPosition read them further down.
  if (!store.HasKey("Campos")) store.SetInt("Campos", 0);
  if (!store.HasKey("letter")) store.SetInt("letter", 0);
  LetterONOff();
  // Passing true applies the stored position and then stores the other one. A stored 0 gives
  // height 5 and distance 9 now and leaves 1 in the store for the next read.
  changeCameraPosition(true);
  if (!store.HasKey("EndlessPlayedOnce")) store.SetInt("EndlessPlayedOnce", 1);
}

void Endlessgameplaymanger::OnEnable() { ShowCurrency(); }

void Endlessgameplaymanger::Start() {
  // The counters are statics and keep the last run's values across a scene load. They must be
  // reset before updateboost and updatcoins below print them.
  distance = 0.0f;
  countDown = kCountdownSeconds;
  coins = 50.0f;
  fuel = 100.0f;
  boostcount = 0;
  count = true;
  currentcoins = 0;
  gameOver = false;
  StartCoroutine(CountdownSequence());
  updateboost();
  updatcoins();
  // This reuses the handler of the quality buttons, so a scene start also writes the same level
  // back and plays the button sound if there is a SoundManager.
  Switchquality(Store().GetInt("Quality"));
  // The banner sits at the top in the endless run; the race hides it.
  if (AdsController* ads = AdsController::_instance) {
    if (InRace())
      ads->HideBanner();
    else
      ads->SetBannerPosition(static_cast<int>(AdPosition::Top));
  }
}

// The test protects a newer manager: if another one has already put itself into instance,
// destroying this one must not clear the pointer.
void Endlessgameplaymanger::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Routine Endlessgameplaymanger::CountdownSequence() {
  co_await seconds(kGameUiDelay);
  count = false;
  SetActive(gameUI, true);
  // In the endless run the routine ends here and the start is left to the player's tap. The race
  // starts by itself, the player first and then the opponent through its two flags.
  if (InRace()) {
    TapToPlay();
    SetOpponentFlag(engine(), "Ismove", true);
    SetOpponentFlag(engine(), "STARTRACE", true);
  }
}

void Endlessgameplaymanger::Update() {
  const float dt = Time::deltaTime;
  // The distance is written before updatefuel, which may clear stargame, so the frame that empties
  // the tank still counts towards the distance.
  if (!gameOver && stargame) {
    distance += ScrollTexture::scrollSpeed * kKmPerSpeedSecond * dt;
    SetObjectText(distanceText, Fixed(distance, 2) + " KM");
    updatefuel();
  }
  if (count) {
    countDown -= dt;
    // Fixed rounds to the nearest whole number: 3.4 shows 3, 2.4 shows 2 and 1.4 shows 1. Below
    // 0.5 it would show 0, so the message takes over there, and clearing count means it is written
    // just once.
    if (countDown > 0.5f) {
      SetObjectText(countDownText, Fixed(countDown, 0));
    } else {
      SetObjectText(countDownText, "LET'S GO!");
      count = false;
    }
  }
  const CarControls* car = CarControls::instance;
  // During a boost the camera's parent is not turned from here. Code added below this return would
  // be skipped for the whole boost as well.
  if (car && car->isboost) return;
  Camera* cam = playercamera.get();
  Transform* parent = cam ? cam->transform().parent() : nullptr;
  if (!parent) return;
  // Normalised linear interpolation towards `target`, the factor clamped to one frame's worth.
  const float k = glm::clamp(2.0f * dt, 0.0f, 1.0f);
  const glm::quat from = parent->rotation();
  glm::quat to = target;
  // A quaternion and its negative describe the same rotation. Flipping the sign when the dot
  // product is negative makes the blend take the shorter way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  // A frame of 0.02 s gives k = 0.04, so the parent covers about 4 percent of the remaining turn.
  // A frame of half a second or more lands on the target at once.
  const glm::quat q = from * (1.0f - k) + to * k;
  const float len = glm::length(q);
  // The blend of two unit quaternions is shorter than one, so it is scaled back to unit length. A
  // length near zero would make the division meaningless, and the old rotation is kept instead.
  if (len > 1e-6f) parent->setRotation(q / len);
}

// ----- Run -----

void Endlessgameplaymanger::TapToPlay() {
  if (SoundManager* s = Sound()) s->ButtonSound();
  if (CarControls* car = CarControls::instance) {
    // This raises the speed limit and hands over steering; stargame below is what lets Update
    // start counting distance and fuel.
    car->highSpeed = kRunSpeed;
    car->isControl = true;
  }
  stargame = true;
  if (GameObject* o = countDownText.get()) Tweens::Play(*o);
  if (GameObject* o = Taptoplayscreen.get()) Tweens::Play(*o);
  if (CarSpawner* spawner = CarSpawner::instance) spawner->Spawning();
  // Both strings must match the registered names letter for letter, unusual spelling included. A
  // mismatch would go unreported and nothing would be spawned by this call.
  CallByTypeName(engine(), "CollectableSpawener", "Spawning");
}

void Endlessgameplaymanger::OnclickBoost() {
  if (CarControls* car = CarControls::instance) car->BoostEffectPlay();
}

void Endlessgameplaymanger::onmousebuttonstatus(bool status) { mousbuttondown = status; }

void Endlessgameplaymanger::updatefuel() {
  // The cap comes before the drain, so a bonus that overfills the tank is cut first and the text
  // never shows more than 100 %.
  if (fuel > 100.0f) fuel = 100.0f;
  if (fuel > 0.0f) fuel -= ScrollTexture::scrollSpeed * kFuelPerSpeedSecond * Time::deltaTime;
  // The limit is 1 and not 0, so the run stops before the text can round down to 0 %. Refilling at
  // once also keeps the next call from raising the panel again.
  if (fuel < 1.0f) {
    // Fuel-out: the tank is refilled at once, so a revive or an end of run never starts empty.
    fuel = 100.0f;
    SetActive(revivepanel, true);
    stargame = false;
    if (SoundManager* s = Sound()) s->Pause();
    // The road goes on moving at 4 while the panel is up, but with stargame cleared Update takes
    // no distance or fuel from it.
    if (CarControls* car = CarControls::instance) car->highSpeed = kReviveSpeed;
    ScrollTexture::scrollSpeed = static_cast<float>(kReviveSpeed);
  }
  SetText(fuelvalue, Fixed(fuel, 0) + " %");
}

void Endlessgameplaymanger::updatcoins() { SetText(coinstext, Number(coins)); }

// Nothing polls boostcount, so code that changes it has to call this to refresh the text and
// button. A stored mode other than 0 or 1 leaves both untouched.
void Endlessgameplaymanger::updateboost() {
  const int mode = Store().GetInt("Multiplayer");
  if (mode == 1) {
    SetText(boosttext, std::to_string(boostcount));
    if (GameObject* b = boostbtn.get()) {
      if (Button* button = b->GetComponent<Button>()) button->interactable = boostcount > 0;
      // The child count is checked first because a button object without children has no child 0
      // to show or hide.
      if (Transform* first = b->transform().childCount() > 0 ? b->transform().GetChild(0) : nullptr)
        first->gameObject().SetActive(boostcount > 0);
    }
  } else if (mode == 0) {
    SetText(boosttext, std::to_string(boostcount) + " /3");
    SetActive(boostbtn, false);
  }
}

void Endlessgameplaymanger::LetterCall() { StartCoroutine(LetterSequence()); }

void Endlessgameplaymanger::LetterONOff() {
  const int taken = Store().GetInt("letter");
  // The comparison includes the stored number itself: 0 shows one mark, 1 shows two and 2 shows
  // three. LetterSequence relies on this, as it calls here before raising the number, so the
  // letter just taken is lit.
  for (size_t i = 0; i < letters.size(); ++i) SetActive(letters[i], static_cast<int>(i) <= taken);
}

Routine Endlessgameplaymanger::LetterSequence() {
  SetActive(Fun, true);
  co_await seconds(1.0f);
  LetterONOff();
  ProgressStore& store = Store();
  const int taken = store.GetInt("letter");
  // The first two letters only move the stored number from 0 to 1 and from 1 to 2. The third finds
  // 2 and carries on to the ride below.
  if (taken < 2) {
    store.SetInt("letter", taken + 1);
    co_return;
  }
  // The third letter: the jet ride starts a second later, and the count starts again whatever follows.
  if (CarControls* car = CarControls::instance) car->israycast = false;
  store.SetInt("letter", 0);
  co_await seconds(1.0f);
  // The instance is looked up again after the wait, because the car found before it may have been
  // destroyed in the meantime.
  if (CarControls* car = CarControls::instance) car->FunStart();
  // The marks are switched off directly, since LetterONOff with the stored 0 would still show the
  // first one.
  for (const Ref<GameObject>& mark : letters) SetActive(mark, false);
}

void Endlessgameplaymanger::TrainEnabler() { SetActive(Train, true); }

void Endlessgameplaymanger::Trainmessage() { SetActive(trainwaring, true); }

void Endlessgameplaymanger::constructionmessage() {
  if (InEndless()) SetActive(conswarning, true);
}

void Endlessgameplaymanger::checkpointreward() {
  coins += 20.0f;
  // The sum may pass 100 for a moment: 95 + 20 = 115, which updatefuel cuts to 100 before it
  // drains and prints.
  fuel += 20.0f;
  updatcoins();
  updatefuel();
  if (SoundManager* s = Sound()) s->Checkpointsound();
  if (ParticleEffect* p = checkpointparticle.get()) p->Play();
  SetActive(checkpointmsg, true);
}

// ----- Pause menu and scene changes -----

void Endlessgameplaymanger::pause() {
  SetActive(gameUI, false);
  if (SoundManager* s = Sound()) {
    s->Pause();
    s->ButtonSound();
  }
  StartCoroutine(InterstitialGate(optionsPanel));
  // With game time stopped, Update still runs but its time step is zero, so distance, fuel and
  // countdown stand still.
  Time::timeScale = 0.0f;
}

Routine Endlessgameplaymanger::InterstitialGate(Ref<GameObject> panel) {
  // The ad break of slot 2 (only with the ad service, online), in real time: it runs on the paused game.
  co_await AdBreak(2);
  SetActive(panel, true);
}

void Endlessgameplaymanger::HideNativeBanner() {
  AdsController* ads = AdsController::_instance;
  if (!ads) return;
  ads->HideBannerNative();
  // Hiding the native-style banner brings the banner back; the race keeps it hidden.
  if (InRace()) ads->HideBanner();
}

void Endlessgameplaymanger::resume() {
  HideNativeBanner();
  SetActive(optionsPanel, false);
  if (SoundManager* s = Sound()) {
    s->Resume();
    s->ButtonSound();
  }
  SetActive(gameUI, true);
  Time::timeScale = 1.0f;
}

// Unlike resume, this leaves the sound and the ad banners alone. After the run has ended it only
// closes the panel, so the game UI stays hidden and the time scale is not touched.
void Endlessgameplaymanger::closeOptionsPanel() {
  SetActive(optionsPanel, false);
  if (gameOver) return;
  SetActive(gameUI, true);
  Time::timeScale = 1.0f;
}

void Endlessgameplaymanger::restart() {
  HideNativeBanner();
  // The time scale is global and would stay at 0 after a pause, so it is restored before scene 3,
  // the run's own scene, loads again.
  Time::timeScale = 1.0f;
  if (SoundManager* s = Sound()) {
    s->Resume();
    s->ButtonSound();
  }
  SceneManager::LoadScene(3);
}

void Endlessgameplaymanger::home() {
  HideNativeBanner();
  Time::timeScale = 1.0f;
  if (SoundManager* s = Sound()) {
    s->Resume();
    s->ButtonSound();
  }
  StartCoroutine(LoadingSequence(1));
}

void Endlessgameplaymanger::next() {
  // The time scale is left to the menu scene, which resets it at creation.
  HideNativeBanner();
  // Being static, the flag outlasts this scene and can be read in the next one. home() leads to
  // the same scene without setting it.
  SoundManager::SpecialScreentoopen = true;
  if (SoundManager* s = Sound()) {
    s->ButtonSound();
    s->Resume();
  }
  StartCoroutine(LoadingSequence(1));
}

Routine Endlessgameplaymanger::LoadingSequence(int build_index) {
  SetActive(loading, true);
  // The two waits keep the loading panel up for 2 seconds before the load begins. They use real
  // time because next() may arrive here with the game still paused.
  co_await real_seconds(0.5f);
  co_await real_seconds(1.5f);
  SceneManager::LoadSceneAsync(build_index);
}

// ----- Options -----

void Endlessgameplaymanger::changeCameraPosition(bool state) {
  ProgressStore& store = Store();
  // The value is read once, so the position applied and the one stored afterwards are opposites.
  // Values other than 0 and 1 change nothing.
  const int campos = store.GetInt("Campos");
  if (campos == 1) {
    camtargetheight = 4.0f;
    targetdis = 7.8f;
    // Only the goal is set here; Update turns the camera's parent towards it over the following
    // frames.
    target = EulerDegrees({15.5f, -90.0f, 0.0f});
    if (state) store.SetInt("Campos", 0);
  } else if (campos == 0) {
    camtargetheight = 5.0f;
    targetdis = 9.0f;
    target = EulerDegrees({25.0f, -90.0f, 0.0f});
    if (state) store.SetInt("Campos", 1);
  }
}

// The stored value stays as it is: Awake has already stored the position opposite to the one it
// applied.
void Endlessgameplaymanger::ChangeCam() { changeCameraPosition(false); }

void Endlessgameplaymanger::Switchquality(int type) {
  QualitySettings::SetQualityLevel(type, true);
  // The button of the active level is disabled and the others are enabled, which relies on the
  // list being in level order.
  for (size_t i = 0; i < qualitybtn.size(); ++i)
    if (Button* b = qualitybtn[i].get()) b->interactable = static_cast<int>(i) != type;
  Store().SetInt("Quality", type);
  if (SoundManager* s = Sound()) s->ButtonSound();
}

// ----- Revive -----

void Endlessgameplaymanger::Freerevive() {
  // An ended run (or race) stays ended: its payout is stored and its result is on the way.
  if (gameOver) return;
  CarControls* car = CarControls::instance;
  if (car) car->ActiveTrafficvehicles();
  // After a fuel-out the tank is already full, but a revive at another moment may find it partly
  // drained.
  fuel = 100.0f;
  updatefuel();
  coins += 40.0f;
  updatcoins();
  if (car) car->AfterColision();
  if (SoundManager* s = Sound()) s->Resume();
  // The run speed is written after AfterColision so that it is the last value set. Both speeds
  // must leave the revive value of 4, since distance and fuel follow scrollSpeed.
  if (car) car->highSpeed = kRunSpeed;
  ScrollTexture::scrollSpeed = static_cast<float>(kRunSpeed);
  SetActive(revivepanel, false);
  stargame = true;
  if (SoundManager* s = Sound()) s->ButtonSound();
}

// ----- Modes, texts and the opponent -----

bool Endlessgameplaymanger::InRace() const { return Store().GetInt("Multiplayer") == 1; }
// This is not the opposite of InRace: for a stored value other than 0 or 1 both return false.
bool Endlessgameplaymanger::InEndless() const { return Store().GetInt("Multiplayer") == 0; }

void Endlessgameplaymanger::ShowCurrency() {
  const std::string balance = std::to_string(Store().GetInt("Currency"));
  SetText(Gamerewardtxt, balance);
  SetText(win_Gamerewardtxt, balance);
}

void Endlessgameplaymanger::SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

void Endlessgameplaymanger::SetObjectText(const Ref<GameObject>& object, const std::string& value) {
  // A missing object and an object without a Text are both passed over silently, so scenes may
  // leave such references unset.
  if (GameObject* o = object.get())
    if (Text* t = o->GetComponent<Text>()) t->text = value;
}

// The strings are the names by which other code reaches these members, so changing one breaks
// lookups by name without a compile error.
RK_REGISTER(Endlessgameplaymanger) {
  r.field("instance", &Endlessgameplaymanger::instance);
  r.field("count", &Endlessgameplaymanger::count);
  r.field("gameOver", &Endlessgameplaymanger::gameOver);
  r.field("distance", &Endlessgameplaymanger::distance);
  r.field("fuel", &Endlessgameplaymanger::fuel);
  r.field("coins", &Endlessgameplaymanger::coins);
  r.field("boostcount", &Endlessgameplaymanger::boostcount);
  r.field("FAILEDNO", &Endlessgameplaymanger::FAILEDNO);

  r.field("stargame", &Endlessgameplaymanger::stargame);
  r.field("countDown", &Endlessgameplaymanger::countDown);
  r.field("extraCoins", &Endlessgameplaymanger::extraCoins);
  r.field("camtargetheight", &Endlessgameplaymanger::camtargetheight);
  r.field("targetdis", &Endlessgameplaymanger::targetdis);
  // Only a getter is given, so the rotation can be read here as Euler degrees but not written.
  r.property("target", [](const Endlessgameplaymanger& m) { return ToEulerDegrees(m.target); });
  r.field("mousbuttondown", &Endlessgameplaymanger::mousbuttondown);
  r.field("after_Revive", &Endlessgameplaymanger::after_Revive);
  r.field("_1stpos", &Endlessgameplaymanger::_1stpos);
  r.field("_2ndpos", &Endlessgameplaymanger::_2ndpos);
  r.field("Totalreward", &Endlessgameplaymanger::Totalreward);
  r.field("distancecoins", &Endlessgameplaymanger::distancecoins);
  r.field("currentcoins", &Endlessgameplaymanger::currentcoins);
  r.field("coincollected", &Endlessgameplaymanger::coincollected);

  r.field("playercamera", &Endlessgameplaymanger::playercamera);
  r.field("screenTransition", &Endlessgameplaymanger::screenTransition);
  r.field("gameUI", &Endlessgameplaymanger::gameUI);
  r.field("optionsPanel", &Endlessgameplaymanger::optionsPanel);
  r.field("revivepanel", &Endlessgameplaymanger::revivepanel);
  r.field("loading", &Endlessgameplaymanger::loading);
  r.field("Taptoplayscreen", &Endlessgameplaymanger::Taptoplayscreen);
  r.field("Fun", &Endlessgameplaymanger::Fun);
  r.field("Train", &Endlessgameplaymanger::Train);
  r.field("conswarning", &Endlessgameplaymanger::conswarning);
  r.field("trainwaring", &Endlessgameplaymanger::trainwaring);
  r.field("checkpointmsg", &Endlessgameplaymanger::checkpointmsg);
  r.field("boostbtn", &Endlessgameplaymanger::boostbtn);
  r.field("gameOverPanel", &Endlessgameplaymanger::gameOverPanel);
  r.field("Rateus", &Endlessgameplaymanger::Rateus);
  r.field("Youwin", &Endlessgameplaymanger::Youwin);
  r.field("Youlose", &Endlessgameplaymanger::Youlose);
  r.field("finsihparticle", &Endlessgameplaymanger::finsihparticle);
  r.field("cointoanimate", &Endlessgameplaymanger::cointoanimate);
  r.field("LEFT", &Endlessgameplaymanger::LEFT);
  r.field("RIGHT", &Endlessgameplaymanger::RIGHT);
  r.field("countDownText", &Endlessgameplaymanger::countDownText);
  r.field("distanceText", &Endlessgameplaymanger::distanceText);
  r.field("fuelvalue", &Endlessgameplaymanger::fuelvalue);
  r.field("boosttext", &Endlessgameplaymanger::boosttext);
  r.field("coinstext", &Endlessgameplaymanger::coinstext);
  r.field("coinscollectedtxt", &Endlessgameplaymanger::coinscollectedtxt);
  r.field("distancecoinstxt", &Endlessgameplaymanger::distancecoinstxt);
  r.field("Totalrewardtxt", &Endlessgameplaymanger::Totalrewardtxt);
  r.field("Gamerewardtxt", &Endlessgameplaymanger::Gamerewardtxt);
  r.field("win_coinscollectedtxt", &Endlessgameplaymanger::win_coinscollectedtxt);
  r.field("win_distancecoinstxt", &Endlessgameplaymanger::win_distancecoinstxt);
  r.field("win_Totalrewardtxt", &Endlessgameplaymanger::win_Totalrewardtxt);
  r.field("win_Gamerewardtxt", &Endlessgameplaymanger::win_Gamerewardtxt);
  r.field("P1", &Endlessgameplaymanger::P1);
  r.field("p2", &Endlessgameplaymanger::p2);
  r.field("letters", &Endlessgameplaymanger::letters);
  r.field("qualitybtn", &Endlessgameplaymanger::qualitybtn);
  r.field("boostParticles", &Endlessgameplaymanger::boostParticles);
  r.field("checkpointparticle", &Endlessgameplaymanger::checkpointparticle);
  r.field("CollectableContainer", &Endlessgameplaymanger::CollectableContainer);
  r.field("Road", &Endlessgameplaymanger::Road);
  r.field("countersound", &Endlessgameplaymanger::countersound);

  // Operations can be run by name through Registry::Call, the way CallByTypeName above reaches
  // other components.
  r.op("TapToPlay", &Endlessgameplaymanger::TapToPlay);
  r.op("OnclickBoost", &Endlessgameplaymanger::OnclickBoost);
  r.op("onmousebuttonstatus", &Endlessgameplaymanger::onmousebuttonstatus);
  r.op("updatefuel", &Endlessgameplaymanger::updatefuel);
  r.op("updatcoins", &Endlessgameplaymanger::updatcoins);
  r.op("updateboost", &Endlessgameplaymanger::updateboost);
  r.op("LetterCall", &Endlessgameplaymanger::LetterCall);
  r.op("LetterONOff", &Endlessgameplaymanger::LetterONOff);
  r.op("TrainEnabler", &Endlessgameplaymanger::TrainEnabler);
  r.op("Trainmessage", &Endlessgameplaymanger::Trainmessage);
  r.op("constructionmessage", &Endlessgameplaymanger::constructionmessage);
  r.op("checkpointreward", &Endlessgameplaymanger::checkpointreward);
  r.op("pause", &Endlessgameplaymanger::pause);
  r.op("resume", &Endlessgameplaymanger::resume);
  r.op("closeOptionsPanel", &Endlessgameplaymanger::closeOptionsPanel);
  r.op("restart", &Endlessgameplaymanger::restart);
  r.op("next", &Endlessgameplaymanger::next);
  r.op("home", &Endlessgameplaymanger::home);
  r.op("changeCameraPosition", &Endlessgameplaymanger::changeCameraPosition);
  r.op("ChangeCam", &Endlessgameplaymanger::ChangeCam);
  r.op("Switchquality", &Endlessgameplaymanger::Switchquality);
  r.op("Freerevive", &Endlessgameplaymanger::Freerevive);
  r.op("fail", &Endlessgameplaymanger::fail);
  r.op("endcutscene", &Endlessgameplaymanger::endcutscene);
  r.op("afterrate", &Endlessgameplaymanger::afterrate);
  r.op("FinsihPanel_decision", &Endlessgameplaymanger::FinsihPanel_decision);
  r.op("ScoreCounter", &Endlessgameplaymanger::ScoreCounter);
}

}  // namespace rk
