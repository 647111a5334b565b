/*
 * Prepares the level and mode buttons from saved progress and turns presses into scene loads.
 * Start derives the lock, star and card states; the handlers then store the settings that go with
 * a choice and start a coroutine that shows the loading overlay and loads. Begin guards the
 * handlers that load, so one press wins. CareerMode and SelectMode load nothing.
 */
#include "frontend/level_selection.h"

#include "ads/ad_break.h"
#include "frontend/menu_manager.h"
#include "frontend/menu_screens_controller.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/tween.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

// Scene numbers for LoadSceneAsync. Free mode and PlayAnyLevel load the career scene too.
constexpr int kCareerScene = 2;
constexpr int kEndlessScene = 3;

void ShowLoading() {
  if (MenuManager* menu = MenuManager::Instance)
    if (GameObject* overlay = menu->loading.get()) overlay->SetActive(true);
}

// An index past the last child gives null, so buttons with fewer children are accepted. The index
// must not be negative.
GameObject* Child(GameObject* parent, int index) {
  if (!parent || index >= parent->transform().childCount()) return nullptr;
  return &parent->transform().GetChild(index)->gameObject();
}

}  // namespace

void LevelSelection::Awake() { Instance = this; }

void LevelSelection::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LevelSelection::Start() {
  ProgressStore& store = ProgressPrefs::Get();
  if (!store.HasKey("Unlockelvel")) store.SetInt("Unlockelvel", 1);
  // The store counts from 1 and the button list from 0. A stored 3 gives 2: buttons 0 to 2 are
  // open, 0 and 1 get the star sprite, 2 gets staroff, and 3 onward are locked.
  Startoactive = LeveltoUnlock = store.GetInt("Unlockelvel", 1) - 1;
  for (int i = 0; i < static_cast<int>(levelsbtn.size()); ++i) {
    GameObject* button = levelsbtn[i].get();
    if (!button) continue;
    // At 0 the marks keep the sprites they came with. Child 1 of a button is its mark and child 2
    // its lock, so the order of the children matters.
    if (Startoactive > 0)
      if (GameObject* mark = Child(button, 1))
        if (Image* image = mark->GetComponent<Image>()) image->sprite = i < Startoactive ? star : staroff;
    const bool locked = i > LeveltoUnlock;
    if (GameObject* lock = Child(button, 2)) lock->SetActive(locked);
    if (Button* b = button->GetComponent<Button>()) b->interactable = !locked;
  }
  currentModeToPlay = 0;
  // Until this key exists just one mode card can be pressed: card 1 when the stored unlock value
  // is exactly 3, otherwise card 0. Once it exists, the cards are left as they are.
  if (!store.HasKey("EndlessPlayedOnce")) {
    if (LeveltoUnlock == 2) currentModeToPlay = 1;
    for (int i = 0; i < static_cast<int>(ModeSelectonbtn.size()); ++i)
      if (Button* card = ModeSelectonbtn[i].get()) card->interactable = i == currentModeToPlay;
  }
}

// Returns false while starting_ is set, so a double press neither overwrites the stored choice nor
// starts a second load. Handlers that load must call it before they write anything.
bool LevelSelection::Begin() {
  if (starting_) return false;
  starting_ = true;
  return true;
}

void LevelSelection::CareerMode() { ProgressPrefs::Get().SetString("Mode", "Career"); }

void LevelSelection::OnClikLevel(int level) {
  if (!Begin()) return;
  ProgressStore& store = ProgressPrefs::Get();
  store.SetInt("LevelSelect", level);
  // Clears the flag that PlayAnyLevelSequence sets, so it does not carry over to a level chosen
  // here. "Mode" is not written, so the value left by CareerMode stands.
  store.SetInt("PlayAnyLevel", 0);
  StartCoroutine(ShowInter(kCareerScene));
  if (SoundManager* sound = SoundManager::Instance) sound->ButtonSound();
  Analytics::LogEvent("CAREAR LEVEL" + std::to_string(level));
}

void LevelSelection::Freemode() {
  if (!Begin()) return;
  ProgressStore& store = ProgressPrefs::Get();
  store.SetString("Mode", "FreeMode");
  store.SetString("FreeModePlayedOnce", "no");
  Analytics::LogEvent("Freemode STARTED");
  StartCoroutine(ShowInter(kCareerScene));
}

void LevelSelection::Endlessmode() {
  if (!Begin()) return;
  ProgressPrefs::Get().SetInt("Multiplayer", 0);
  Analytics::LogEvent("ENDLESS MODE STARTED");
  StartCoroutine(ShowInter(kEndlessScene));
}

Routine LevelSelection::ShowInter(int scenenum) {
  // The overlay goes up only after the awaited ad break, whereas PlayAnyLevelSequence and
  // SelectSceneSequence show it before their waits.
  co_await AdBreak(1);
  ShowLoading();
  SceneManager::LoadSceneAsync(scenenum);
}

void LevelSelection::PlayAnyLevel() {
  if (!Begin()) return;
  StartCoroutine(PlayAnyLevelSequence());
}

Routine LevelSelection::PlayAnyLevelSequence() {
  ShowLoading();
  co_await seconds(1.5f);
  ProgressPrefs::Get().SetInt("PlayAnyLevel", 1);
  SceneManager::LoadSceneAsync(kCareerScene);
}

// Begin is not called here: no scene is loaded yet, and taking the guard would make SelectScene
// refuse the choice that follows.
void LevelSelection::SelectMode(int modeIndex) {
  ProgressPrefs::Get().SetInt("SelectedModeIndex", modeIndex);
  if (MenuScreensController* screens = MenuScreensController::Instance)
    screens->OpenScreens(ScreenType::SceneSelectionEndless);
}

void LevelSelection::SelectScene(int levelIndex) {
  if (!Begin()) return;
  StartCoroutine(SelectSceneSequence(levelIndex));
}

// levelIndex goes to the loader unchanged, so it is a scene number and not a position in
// levelsbtn. The two waits add up to 2 seconds.
Routine LevelSelection::SelectSceneSequence(int levelIndex) {
  ShowLoading();
  co_await seconds(0.5f);
  co_await seconds(1.5f);
  SceneManager::LoadSceneAsync(levelIndex);
}

void LevelSelection::ModeButtonsAnimation() {
  // The range test also covers an empty card list, where index 0 is already out of bounds.
  if (currentModeToPlay < 0 || currentModeToPlay >= static_cast<int>(ModeSelectonbtn.size())) return;
  if (Button* card = ModeSelectonbtn[currentModeToPlay].get())
    if (Tween* tween = card->gameObject().GetComponent<Tween>()) tween->DORestart();
}

RK_REGISTER(LevelSelection) {
  r.op("ShowInter", &LevelSelection::ShowInter);
  r.field("Instance", &LevelSelection::Instance);
  r.field("levelsbtn", &LevelSelection::levelsbtn);
  r.field("star", &LevelSelection::star);
  r.field("staroff", &LevelSelection::staroff);
  r.field("ModeSelectonbtn", &LevelSelection::ModeSelectonbtn);
  r.field("Startoactive", &LevelSelection::Startoactive);
  r.field("LeveltoUnlock", &LevelSelection::LeveltoUnlock);
  r.field("currentModeToPlay", &LevelSelection::currentModeToPlay);
  // Registered with a getter only, so the guard can be read under this name but not changed
  // through it.
  r.property("starting", [](const LevelSelection& l) { return l.starting(); });
  r.op("CareerMode", &LevelSelection::CareerMode);
  r.op("OnClikLevel", &LevelSelection::OnClikLevel);
  r.op("Freemode", &LevelSelection::Freemode);
  r.op("PlayAnyLevel", &LevelSelection::PlayAnyLevel);
  r.op("Endlessmode", &LevelSelection::Endlessmode);
  r.op("SelectMode", &LevelSelection::SelectMode);
  r.op("SelectScene", &LevelSelection::SelectScene);
  r.op("ModeButtonsAnimation", &LevelSelection::ModeButtonsAnimation);
}

}  // namespace rk
