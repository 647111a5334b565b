/*
 * Resets time scale and music volume when the menu loads, then answers the menu's buttons. The
 * longest path is the opponent search: PlayerSelect starts one coroutine that draws an index,
 * plays the search line, shows the matching name and picture, stores the index, waits for the ad
 * break and loads the race. Screen changes go through MenuScreensController, and each shared
 * instance is checked before use because a menu may run without it.
 */
#include "frontend/menu_manager.h"

#include "ads/ad_break.h"
#include "ads/ads_controller.h"
#include "frontend/menu_screens_controller.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {
constexpr int kOpponents = 3;  // the search draws one of three opponents
constexpr int kRaceScene = 3;
}  // namespace

// The waits in Search and AdwaitSequence count game time, so with a time scale of 0 neither would
// ever finish.
void MenuManager::Awake() {
  Time::timeScale = 1.0f;
  Instance = this;
  if (SoundManager* sound = SoundManager::Instance)
    if (AudioSource* music = sound->Music_source.get()) music->volume = 1.0f;
}

void MenuManager::Start() {
  if (SoundManager* sound = SoundManager::Instance) sound->StartGamePlaySound();
  if (AdsController* ads = AdsController::_instance) ads->SetBannerPosition(0);
}

// Clears the pointer only while it still names this object, so a newer menu that has already
// registered itself stays reachable.
void MenuManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The event is logged even when there is no screens controller to open the garage.
void MenuManager::Play() {
  if (MenuScreensController* screens = MenuScreensController::Instance)
    screens->OpenScreens(ScreenType::Garage);
  Analytics::LogEvent("Play");
}

void MenuManager::PlayerSelect() {
  // A second tap while the search runs would start a second search and load the race twice.
  if (searching_) return;
  // Set before the coroutine starts and not cleared in this class, so one menu instance runs one
  // search.
  searching_ = true;
  StartCoroutine(Search());
}

Routine MenuManager::Search() {
  // The opponent is settled before the animation begins; the wait below only delays showing it.
  CurrentPlayer = Random::Range(0, kOpponents);
  // The line's object is activated before its tween is restarted.
  if (Tween* line = Searchline.get()) {
    line->gameObject().SetActive(true);
    line->DORestart();
  }
  co_await seconds(searchSeconds);
  if (Tween* line = Searchline.get()) line->DORewind();
  // The size check covers lists shorter than the draw: with two names and a draw of 2, the label
  // keeps its old text.
  if (Text* name = _PlayerName.get(); name && CurrentPlayer < static_cast<int>(PlayerName.size()))
    name->text = PlayerName[CurrentPlayer];
  if (Image* picture = PlayerImage.get(); picture && CurrentPlayer < static_cast<int>(Playersprites.size()))
    picture->sprite = Playersprites[CurrentPlayer];
  if (SoundManager* sound = SoundManager::Instance) sound->playerselectSound();
  ProgressPrefs::Get().SetInt("SelectedPlayerAi", CurrentPlayer);
  co_await seconds(foundSeconds);
  // The coroutine resumes only once the ad break is over, so the overlay and the scene load come
  // after it.
  co_await AdBreak(1);
  if (loading) loading->SetActive(true);
  SceneManager::LoadScene(kRaceScene);
  ProgressPrefs::Get().SetInt("Multiplayer", 1);
}

void MenuManager::Adwait() { StartCoroutine(AdwaitSequence()); }

// Keeps the overlay up for 0.5 + 1.5 = 2 s of game time, then opens the garage.
Routine MenuManager::AdwaitSequence() {
  if (loading) loading->SetActive(true);
  co_await seconds(0.5f);
  co_await seconds(1.5f);
  if (loading) loading->SetActive(false);
  if (MenuScreensController* screens = MenuScreensController::Instance)
    screens->OpenScreens(ScreenType::Garage);
}

void MenuManager::RateUs(const std::string& Link) { Device::OpenURL(Link); }

void MenuManager::MoreGame() { Device::OpenURL(moregamelink); }

void MenuManager::Exit() {
  Device::Quit();
  ButtonSound();
}

void MenuManager::ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance) sound->ButtonSound();
}

RK_REGISTER(MenuManager) {
  r.field("Instance", &MenuManager::Instance);
  r.field("loading", &MenuManager::loading);
  r.field("PlayerImage", &MenuManager::PlayerImage);
  r.field("Searchline", &MenuManager::Searchline);
  r.field("_PlayerName", &MenuManager::_PlayerName);
  r.field("Playersprites", &MenuManager::Playersprites);
  r.field("PlayerName", &MenuManager::PlayerName);
  r.field("CurrentPlayer", &MenuManager::CurrentPlayer);
  r.field("moregamelink", &MenuManager::moregamelink);
  // The flag is private, so it is exposed through its getter and can only be read.
  r.property("searching", [](const MenuManager& m) { return m.searching(); });
  r.op("Play", &MenuManager::Play);
  r.op("PlayerSelect", &MenuManager::PlayerSelect);
  r.op("Adwait", &MenuManager::Adwait);
  r.op("RateUs", &MenuManager::RateUs);
  r.op("MoreGame", &MenuManager::MoreGame);
  r.op("Exit", &MenuManager::Exit);
  r.op("ButtonSound", &MenuManager::ButtonSound);
}

}  // namespace rk
