/*
 * Runs a level from scene load to result. Awake picks the level from the store and either shows an
 * intro or starts at once; StartGameplay shows the level and spawns the car; CompleteLevel or
 * LevelFail then ends the run through coroutines that bring up the panels. levelEnded is shared by
 * both endings, so the first one wins. Coins, settings and progress live in the progress store,
 * which carries them across scene loads, while pauseHold and stopHold together decide whether the
 * car's body is frozen.
 */
#include "career/gameplay_manager.h"

#include <algorithm>
#include <string>

#include "ads/ad_break.h"
#include "ads/ads_controller.h"
#include "career/level_handler.h"
#include "career/player_handler.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/vehicle_spawn.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

ProgressStore& Store() { return ProgressPrefs::Get(); }
SoundManager* Sound() { return SoundManager::Instance; }

// The resume, restart, next and home buttons take the native-style banner down (and the banner back up).
void HideNativeBanner() {
  if (AdsController* ads = AdsController::_instance) ads->HideBannerNative();
}

// A reference that yields no object is skipped, so a scene may leave the field empty.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

constexpr int kLevels = 10;
constexpr int kFreeRides = 5;  // "PlayAnyLevel" draws 0..4

// "LevelSelect" within 1..10; a direct start or an erased store reads 0.
int SelectedLevel() {
  const int stored = Store().GetInt("LevelSelect", 0);
  const int level = std::clamp(stored, 1, kLevels);
  // The store is not corrected here: a stored 0 plays level 1 and still reads 0 afterwards.
  if (level != stored)
    log::warn("LevelSelect " + std::to_string(stored) + " is outside 1.." + std::to_string(kLevels) +
              ": playing level " + std::to_string(level));
  return level;
}

}  // namespace

// Every string other than "Career" counts as free mode.
bool GameplayManger::CareerMode() const { return Store().GetString("Mode") == "Career"; }

// Null until SpawnCar has set `player`, and for good when no car could be spawned, so callers have
// to test the result.
Vehicle* GameplayManger::vehicle() const {
  GameObject* p = player.get();
  return p ? p->GetComponent<Vehicle>() : nullptr;
}

Rigidbody* GameplayManger::rickshawBody() const {
  GameObject* p = player.get();
  return p ? p->GetComponent<Rigidbody>() : nullptr;
}

// ----- Creation -----

void GameplayManger::Awake() {
  // FailFreemode reaches the manager through this handle; OnDestroy clears it.
  Instance = this;
  previoushealth = 100.0f;
  Show(Env, true);
  SetText(TotalCois, std::to_string(Store().GetInt("Currency")));
  if (SoundManager* s = Sound()) s->StopGamePlaySound();
  if (Store().GetInt("PlayAnyLevel") == 1) {
    leveltoLoad = Random::Range(0, kFreeRides);
  } else {
    // leveltoLoad is a zero-based index into Levels: stored level 1 gives 0.
    leveltoLoad = SelectedLevel() - 1;
  }
  selectedCarIndex = Store().GetInt("SelectedPlayer");
  if (CareerMode()) {
    // In career mode only level 1 opens with an intro, drawn from the first two timelines, and
    // play then waits until StartGameplay is called. Other levels, or a scene with fewer than two
    // timelines, start right here.
    if (SelectedLevel() == 1 && TimeLines.size() >= 2) {
      directorToactive = Random::Range(0, 2);
      Timeline = TimeLines[static_cast<size_t>(directorToactive)];
      if (!InstructionText.empty()) SetText(Instruction, InstructionText[0]);
      Show(Timeline, true);
    } else {
      StartGameplay();
    }
  } else {
    // FreeCompletion stores "yes" before it reloads the scene, so a ride that follows a finished
    // one gets the third timeline. Restart and Home store "no", which brings back the random draw
    // over the whole list.
    if (Store().GetString("FreeModePlayedOnce") == "yes" && TimeLines.size() > 2) {
      Timeline = TimeLines[2];
    } else if (!TimeLines.empty()) {
      directorToactive = Random::Range(0, static_cast<int>(TimeLines.size()));
      Timeline = TimeLines[static_cast<size_t>(directorToactive)];
    }
    Show(Timeline, true);
    if (InstructionText.size() > 1) SetText(Instruction, InstructionText[1]);
  }
  updategameplaycoin();
  SetText(levelno, std::to_string(Store().GetInt("LevelSelect")));
}

void GameplayManger::Start() {
  // The saved choices go through the button handlers, which also disable the matching button. As a
  // side effect they play the click and write the same value back.
  Switchquality(Store().GetInt("Quality"));
  Switchcontrol(Store().GetInt("Control"));
  // The balance before this level's reward; ScoreCounter counts the shown total up from here.
  previousreward = Store().GetInt("Currency");
  currentScore = 0;
  // Index 0 pays 500 and index 9 pays 590. The result is a multiple of 10, so ScoreCounter's steps
  // of 10 land on it exactly.
  Current_LevelRewrad = leveltoLoad * 10 + 500;
  // The banner sits at the top centre while driving.
  if (AdsController* ads = AdsController::_instance) ads->SetBannerPosition(0);
}

void GameplayManger::OnDestroy() {
  // On a scene change another manager may already have taken the handle, so it is cleared only
  // while it still points here.
  if (Instance == this) Instance = nullptr;
}

// ----- Gameplay start -----

void GameplayManger::StartGameplay() {
  if (player) return;  // an intro and a skip may both end it: the level starts once
  Show(TrafiicObj, true);
  CareerStart(!CareerMode());
  if (SoundManager* s = Sound()) s->StartGamePlaySound();
}

void GameplayManger::CareerStart(bool free_ride) {
  Show(Startfader, true);
  if (free_ride) {
    if (!Freemodelevels.empty())
      Show(Freemodelevels[static_cast<size_t>(Random::Range(0, static_cast<int>(Freemodelevels.size())))],
           true);
  } else if (leveltoLoad >= 0 && static_cast<size_t>(leveltoLoad) < Levels.size()) {
    // An index past the end of Levels shows no level, yet the rest of the start still runs.
    Show(Levels[static_cast<size_t>(leveltoLoad)], true);
  }
  // Comes after the level is shown, because SpawnCar reads the start pose from
  // LevelHandler::Instance.
  SpawnCar();
  if (PlayerHandlerCarear* h = PlayerHandlerCarear::Instance) Show(h->driver, true);
  Show(VehicleCamera, true);
  Show(map, true);
  Show(VehicleControls, true);
  // The parent is enabled rather than the bar itself, which brings in whatever else sits beneath
  // it.
  if (Slider* fuel = FuelBar.get(); fuel && fuel->transform().parent())
    fuel->transform().parent()->gameObject().SetActive(true);
  if (Vehicle* v = vehicle()) {
    v->useFuel = true;
    // FuelStep copies the car's fuel to the bar and reports an empty tank. The callback holds a
    // bare `this`, so the car must not call it once the manager is destroyed.
    v->onFuelStep = [this](Vehicle& car) { FuelStep(car); };
  }
  // Comes last because it may start the engine of the car spawned above.
  StartKillEngine();
}

void GameplayManger::SpawnCar() {
  LevelHandler* route = LevelHandler::Instance;
  // The route's start replaces the field's own value; without a route that value stays, and when
  // neither yields an object the car is placed at the origin.
  if (route) spawnLocation = route->PlayerSpawnpos;
  GameObject* at = spawnLocation.get();
  // A bad index or an empty slot leaves `player` unset: vehicle() stays null and the later steps
  // do without a car. The sign is tested before the cast, as a negative index would turn into a
  // huge one.
  if (selectedCarIndex < 0 || static_cast<size_t>(selectedCarIndex) >= Player_Rikshaws.size() ||
      !Player_Rikshaws[static_cast<size_t>(selectedCarIndex)]) {
    log::error("GameplayManger: no rickshaw template " + std::to_string(selectedCarIndex));
    return;
  }
  const glm::vec3 position = at ? at->transform().position() : glm::vec3(0.0f);
  // glm takes w first, so the fallback is the identity rotation.
  const glm::quat rotation = at ? at->transform().rotation() : glm::quat(1, 0, 0, 0);
  // The engine is off at first; StartKillEngine decides whether it starts at once.
  Vehicle* v = SpawnVehicle(*Player_Rikshaws[static_cast<size_t>(selectedCarIndex)], position, rotation,
                            {.player = true, .controllable = true, .engineRunning = false});
  if (!v) return;
  // From here on vehicle() and rickshawBody() find the car, and StartGameplay returns early.
  player = &v->gameObject();
  v->transform().setPosition(position);
  v->SnapDrawPose();
}

void GameplayManger::StartKillEngine() {
  // On level 1 the engine stays off, StarEngine is shown and the control buttons wait for
  // OnclickStart. On later levels the engine starts and the buttons appear here. The stored level
  // decides, in free rides as well.
  if (SelectedLevel() == 1) {
    Show(StarEngine, true);
  } else {
    Show(StarEngine, false);
    if (Vehicle* v = vehicle()) v->StartEngine();
    OnclickStart();
  }
  Show(Notification, true);
}

// ----- Controls -----

void GameplayManger::ControlOff() {
  Show(Startfader, true);
  Show(ControlButtons, false);
  Show(map, false);
}

void GameplayManger::ControlOn() {
  Show(Startfader, true);
  Show(ControlButtons, true);
  Show(map, true);
}

void GameplayManger::OnclickStart() { Show(ControlButtons, true); }

void GameplayManger::ButtonSound() {
  if (SoundManager* s = Sound()) s->ButtonSound();
}

void GameplayManger::Switchquality(int type) {
  ButtonSound();
  QualitySettings::SetQualityLevel(type, true);
  // Disabling just the button at the chosen index marks the current choice; an index with no
  // button leaves them all enabled.
  for (size_t i = 0; i < qualitybtn.size(); ++i)
    if (Button* b = qualitybtn[i].get()) b->interactable = static_cast<int>(i) != type;
  Store().SetInt("Quality", type);
}

void GameplayManger::Switchcontrol(int type) {
  ButtonSound();
  // The rk:: below is needed because the field VehicleControls hides the component type of the
  // same name inside this class.
  if (GameObject* c = VehicleControls.get())
    if (auto* controls = c->GetComponent<rk::VehicleControls>()) controls->SetSteeringMode(type);
  for (size_t i = 0; i < controlbtn.size(); ++i)
    if (Button* b = controlbtn[i].get()) b->interactable = static_cast<int>(i) != type;
  Store().SetInt("Control", type);
}

void GameplayManger::Horn(bool state) {
  // The draw is kept in `val` so that HornOff passes on the same sound that Horn started.
  val = Random::Range(0, 3);
  if (SoundManager* s = Sound()) s->HornSound(state, val);
}

void GameplayManger::HornOff(bool state) {
  if (SoundManager* s = Sound()) s->HornSound(state, val);
}

void GameplayManger::updategameplaycoin() {
  // Reads the balance afresh, so call this after Currency has changed in the store.
  SetText(Gameplaycoinstext, std::to_string(Store().GetInt("Currency")));
}

// ----- Freezing -----

void GameplayManger::ApplyFreeze() {
  // Either hold is enough to freeze the body. Resuming a pause with an empty tank clears
  // pauseHold, but the stopHold set by finishfuel keeps the car in place. Change the flags and
  // then call this, rather than setting isKinematic directly.
  if (Rigidbody* rb = rickshawBody()) rb->isKinematic = pauseHold || stopHold;
}

void GameplayManger::SetStopHold(bool hold) {
  stopHold = hold;
  ApplyFreeze();
}

// ----- Pause and leaving -----

void GameplayManger::paused() {
  ButtonSound();
  // The car freezes at once, while the Pause panel and the sound wait in PauseBreak until the ad
  // break is over.
  pauseHold = true;
  ApplyFreeze();
  StartCoroutine(PauseBreak());
}

Routine GameplayManger::PauseBreak() {
  // The ad break of slot 2 (with the ad service, online; else it ends at once), in real time.
  co_await AdBreak(2);
  Show(Pause, true);
  if (SoundManager* s = Sound()) s->Pause();
}

void GameplayManger::Resume() {
  HideNativeBanner();
  ButtonSound();
  Show(Pause, false);
  pauseHold = false;
  ApplyFreeze();
  if (SoundManager* s = Sound()) s->Resume();
}

void GameplayManger::Restart() {
  HideNativeBanner();
  ButtonSound();
  Show(loading, true);
  SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex());
  Store().SetString("FreeModePlayedOnce", "no");
  if (SoundManager* s = Sound()) s->Resume();
}

void GameplayManger::Next() {
  HideNativeBanner();
  const int level = Store().GetInt("LevelSelect");
  // Levels up to 9 advance; from 10 on there is no next level, so scene 1 is loaded and the stored
  // number stays.
  if (level <= 9) {
    ButtonSound();
    Store().SetInt("LevelSelect", level + 1);
    if (SoundManager* s = Sound()) s->Resume();
    Show(loading, true);
    // The current scene is reloaded and its Awake picks up the new number. Finishing level 2 is
    // the exception: 2 + 1 = 3 goes to scene 1 instead.
    if (level + 1 != 3) {
      SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
      return;
    }
    // A static flag, so its value outlives the scene change.
    SoundManager::SpecialScreentoopen = true;
    SceneManager::LoadSceneAsync(1);
  } else {
    if (SoundManager* s = Sound()) s->Resume();
    SceneManager::LoadSceneAsync(1);
  }
}

void GameplayManger::Home() {
  HideNativeBanner();
  ButtonSound();
  Store().SetString("FreeModePlayedOnce", "no");
  StartCoroutine(LoadingSequence(1));
  if (SoundManager* s = Sound()) s->Resume();
}

Routine GameplayManger::LoadingSequence(int build_index) {
  // The two waits add up to 2 s of real time, so leaving from a paused game is not held up by
  // stopped game time.
  Show(loading, true);
  co_await real_seconds(0.5f);
  co_await real_seconds(1.5f);
  SceneManager::LoadScene(build_index);
}

// ----- Completion -----

void GameplayManger::CompleteLevel() {
  // Turns away repeated calls after an ending or during a repair. FinsihRepairing therefore starts
  // CareerCompletion directly, since this guard would reject a second CompleteLevel.
  if (levelEnded || repairDetour) return;
  if (!CareerMode()) {
    // Set before the coroutine starts, so a failure during its waits is ignored.
    levelEnded = true;
    StartCoroutine(FreeCompletion());
    return;
  }
  LevelHandler* route = LevelHandler::Instance;
  if (route && route->Repairinglevel) {
    // levelEnded stays false during the detour, so the level can still be failed; repairDetour
    // alone blocks another completion.
    repairDetour = true;
    StartCoroutine(Startrepairwait());
  } else {
    levelEnded = true;
    StartCoroutine(CareerCompletion());
  }
  // Free rides have returned above. For a repair level the event goes out when the detour begins.
  Analytics::LogEvent("CAREAR LEVEL COMPLETED" + std::to_string(leveltoLoad));
}

Routine GameplayManger::CareerCompletion() {
  // CompleteLevel has usually set this already, but a repair level arrives from FinsihRepairing
  // with it still false.
  levelEnded = true;
  if (SoundManager* s = Sound()) {
    s->StopGamePlaySound();
    s->Pause();
  }
  if (Vehicle* v = vehicle()) v->StopEngine();
  Show(fadein, true);
  co_await real_seconds(3.0f);
  // Child 1 of Complete is the view shown first, and child 0 is the results page that ShowResults
  // swaps in.
  GameObject* complete = Complete.get();
  Transform* first_view =
      complete && complete->transform().childCount() > 1 ? complete->transform().GetChild(1) : nullptr;
  Show(Complete, true);
  if (first_view) first_view->gameObject().SetActive(true);
  co_await real_seconds(5.0f);
  Show(loading, true);
  co_await real_seconds(1.0f);
  co_await real_seconds(1.5f);
  if (leveltoLoad % 2 == 1 || Store().GetInt("Rate_Stars") > 2) {
    Show(loading, false);
    Show(rateus, true);
    // The sequence stops here: the results page, the unlock and the counters now depend on
    // Afterrate being called.
    co_return;
  }
  Show(loading, false);
  ShowResults();
  co_await real_seconds(1.0f);
  // Both counters run side by side, each at its own pace.
  StartCoroutine(ScoreCounter());
  StartCoroutine(PassngerCounter());
}

void GameplayManger::ShowResults() {
  // With fewer than two children the views are not swapped, but the unlock below still happens.
  if (GameObject* complete = Complete.get(); complete && complete->transform().childCount() > 1) {
    complete->transform().GetChild(1)->gameObject().SetActive(false);
    complete->transform().GetChild(0)->gameObject().SetActive(true);
  }
  // Progress is stored here, so a level's ending should reach ShowResults once; a second call
  // would unlock one more level.
  UnlockNextLevel();
}

void GameplayManger::Afterrate() {
  ShowResults();
  StartCoroutine(ScoreCounter());
  StartCoroutine(PassngerCounter());
}

void GameplayManger::UnlockNextLevel() {
  // Levels drawn at random do not count towards progress.
  if (Store().GetInt("PlayAnyLevel") == 1) return;
  const int unlocked = Store().GetInt("Unlockelvel");
  // The count stops at 10: 9 becomes 10, and 10 stays.
  if (unlocked <= 9) Store().SetInt("Unlockelvel", unlocked + 1);
}

Routine GameplayManger::ScoreCounter() {
  // The whole reward is banked before the count-up, so leaving midway loses nothing; the loop is
  // for display. For the same reason, starting this routine twice would pay twice.
  Store().SetInt("Currency", Store().GetInt("Currency") + Current_LevelRewrad);
  Show(CompCoin, true);
  while (currentScore < Current_LevelRewrad) {
    // At speed 1 a reward of 500 takes 50 steps of 0.1 s, about 5 s of game time. incrementalSpeed
    // divides the wait and has to be above 0.
    co_await seconds(0.1f / incrementalSpeed);
    currentScore += 10;
    SetText(Todayreward, "$ " + std::to_string(currentScore));
    SetText(TotalCois, std::to_string(previousreward + currentScore));
    // Lets the counting sound play on while the audio listener is paused.
    if (AudioSource* c = CounterSound.get()) c->ignoreListenerPause = true;
    if (SoundManager* s = Sound()) s->countingSound();
  }
  if (currentScore == Current_LevelRewrad) Show(CompCoin, false);
}

Routine GameplayManger::PassngerCounter() {
  // Starting from 0 this shows 1 and then 2, one second of game time apart at speed 1.
  while (passenger <= 1) {
    co_await seconds(1.0f / incrementalSpeed);
    ++passenger;
    SetText(PassengerText, std::to_string(passenger));
    if (SoundManager* s = Sound()) s->countingSound();
  }
}

Routine GameplayManger::FreeCompletion() {
  if (SoundManager* s = Sound()) s->StopGamePlaySound();
  if (Vehicle* v = vehicle()) v->StopEngine();
  Show(fadein, true);
  co_await real_seconds(3.0f);
  Show(loading, true);
  co_await real_seconds(1.0f);
  co_await real_seconds(1.75f);
  SetText(Todayreward, "500");
  // Stored before the reload, so that the next Awake finds it when choosing the intro. Loading the
  // same scene leads from one free ride straight into another.
  Store().SetString("FreeModePlayedOnce", "yes");
  SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex());
}

// ----- Failure -----

void GameplayManger::LevelFail() {
  // The first ending wins: a crash or an empty health bar after completion changes nothing.
  if (levelEnded) return;
  levelEnded = true;
  StartCoroutine(FailureSequence());
  if (SoundManager* s = Sound()) s->Pause();
  if (Vehicle* v = vehicle()) v->StopEngine();
  Analytics::LogEvent("CAREAR LEVEL FAILED" + std::to_string(leveltoLoad));
}

Routine GameplayManger::FailureSequence() {
  // Real time, so the panel appears even when game time stands still.
  co_await real_seconds(1.0f);
  Show(Failed, true);
}

void FailFreemode::LevelFail() {
  GameplayManger* m = GameplayManger::Instance;
  if (!m) return;
  // Hidden first so that it does not stay up together with the Failed panel. The manager's own
  // levelEnded guard still applies to the call below.
  Show(m->FuelPanel, false);
  m->LevelFail();
}

// DumpState uses the registered field names as JSON keys, so renaming one here changes the dump.
RK_REGISTER(GameplayManger) {
  r.op("PassngerCounter", &GameplayManger::PassngerCounter);
  r.op("FuelRefilling", &GameplayManger::FuelRefilling);
  r.op("FinsihRepairing", &GameplayManger::FinsihRepairing);
  r.op("Startrepairwait", &GameplayManger::Startrepairwait);
  r.op("StartKillEngine", &GameplayManger::StartKillEngine);
  r.field("Instance", &GameplayManger::Instance);
  r.field("directorToactive", &GameplayManger::directorToactive);
  // Just the number of templates is registered, not the list.
  r.property("Player_Rikshaws",
             [](const GameplayManger& g) { return static_cast<int>(g.Player_Rikshaws.size()); });
  r.field("previoushealth", &GameplayManger::previoushealth);
  r.field("player", &GameplayManger::player);
  r.field("selectedCarIndex", &GameplayManger::selectedCarIndex);
  r.field("Env", &GameplayManger::Env);
  r.field("TrafiicObj", &GameplayManger::TrafiicObj);
  r.field("spawnLocation", &GameplayManger::spawnLocation);
  r.field("Levels", &GameplayManger::Levels);
  r.field("Freemodelevels", &GameplayManger::Freemodelevels);
  r.field("Timeline", &GameplayManger::Timeline);
  r.field("TimeLines", &GameplayManger::TimeLines);
  r.field("VehicleControls", &GameplayManger::VehicleControls);
  r.field("VehicleCamera", &GameplayManger::VehicleCamera);
  r.field("FuelBar", &GameplayManger::FuelBar);
  r.field("HealthBar", &GameplayManger::HealthBar);
  r.field("FuelPanel", &GameplayManger::FuelPanel);
  r.field("FuelPanel_fuelstation", &GameplayManger::FuelPanel_fuelstation);
  r.field("map", &GameplayManger::map);
  r.field("Startfader", &GameplayManger::Startfader);
  r.field("fadein", &GameplayManger::fadein);
  r.field("Notification", &GameplayManger::Notification);
  r.field("loading", &GameplayManger::loading);
  r.field("Pause", &GameplayManger::Pause);
  r.field("Failed", &GameplayManger::Failed);
  r.field("Complete", &GameplayManger::Complete);
  r.field("rateus", &GameplayManger::rateus);
  r.field("Challan", &GameplayManger::Challan);
  r.field("ControlButtons", &GameplayManger::ControlButtons);
  r.field("StarEngine", &GameplayManger::StarEngine);
  r.field("Todayreward", &GameplayManger::Todayreward);
  r.field("levelno", &GameplayManger::levelno);
  r.field("PassengerText", &GameplayManger::PassengerText);
  r.field("Instruction", &GameplayManger::Instruction);
  r.field("TotalCois", &GameplayManger::TotalCois);
  r.field("Gameplaycoinstext", &GameplayManger::Gameplaycoinstext);
  r.field("CompCoin", &GameplayManger::CompCoin);
  r.field("InstructionText", &GameplayManger::InstructionText);
  r.field("leveltoLoad", &GameplayManger::leveltoLoad);
  r.field("incrementalSpeed", &GameplayManger::incrementalSpeed);
  r.field("CounterSound", &GameplayManger::CounterSound);
  r.field("controlbtn", &GameplayManger::controlbtn);
  r.field("qualitybtn", &GameplayManger::qualitybtn);
  r.field("val", &GameplayManger::val);
  r.field("currentScore", &GameplayManger::currentScore);
  r.field("Current_LevelRewrad", &GameplayManger::Current_LevelRewrad);
  r.field("previousreward", &GameplayManger::previousreward);
  r.field("passenger", &GameplayManger::passenger);
  // With these flags in a dump one can tell which hold freezes the car and whether an ending or a
  // repair has begun.
  r.field("isfuelfinish", &GameplayManger::isfuelfinish);
  r.field("levelEnded", &GameplayManger::levelEnded);
  r.field("pauseHold", &GameplayManger::pauseHold);
  r.field("stopHold", &GameplayManger::stopHold);
  r.field("repairDetour", &GameplayManger::repairDetour);
  r.op("paused", &GameplayManger::paused);
  r.op("Resume", &GameplayManger::Resume);
  r.op("Restart", &GameplayManger::Restart);
  r.op("Next", &GameplayManger::Next);
  r.op("Home", &GameplayManger::Home);
  r.op("Switchquality", &GameplayManger::Switchquality);
  r.op("Switchcontrol", &GameplayManger::Switchcontrol);
  r.op("Horn", &GameplayManger::Horn);
  r.op("HornOff", &GameplayManger::HornOff);
  r.op("ButtonSound", &GameplayManger::ButtonSound);
  r.op("OnclickStart", &GameplayManger::OnclickStart);
  r.op("StartGameplay", &GameplayManger::StartGameplay);
  r.op("WatchVideo", &GameplayManger::WatchVideo);
  r.op("CompleteLevel", &GameplayManger::CompleteLevel);
  r.op("Afterrate", &GameplayManger::Afterrate);
  r.op("ControlOff", &GameplayManger::ControlOff);
  r.op("ControlOn", &GameplayManger::ControlOn);
  r.op("updategameplaycoin", &GameplayManger::updategameplaycoin);
  r.op("LevelFail", &GameplayManger::LevelFail);
  r.op("SetStopHold", &GameplayManger::SetStopHold);
  // The ops from here to finishrepair are defined with the damage, fuel and repair code in
  // gameplay_damage.cpp.
  r.op("damagecall", &GameplayManger::damagecall);
  r.op("Challanwarning", &GameplayManger::Challanwarning);
  r.op("finishfuel", &GameplayManger::finishfuel);
  r.op("Rewardfuel", &GameplayManger::Rewardfuel);
  r.op("fuelrefillcall", &GameplayManger::fuelrefillcall);
  r.op("finishrepair", &GameplayManger::finishrepair);
}

RK_REGISTER(FailFreemode) { r.op("LevelFail", &FailFreemode::LevelFail); }

}  // namespace rk
