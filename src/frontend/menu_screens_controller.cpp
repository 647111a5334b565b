/*
 * Switches menu screens by type and maintains the stack behind the back button. All opening paths
 * end in OpenScreens(ScreenType), which alone pushes to ScreenStack, while CloseScreen alone pops
 * from it. Enabling the menu opens the default screen, then a requested special one, and starts
 * the delayed reward check.
 */
#include "frontend/menu_screens_controller.h"

#include <algorithm>

#include "frontend/daily_reward.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"

namespace rk {

void MenuScreensController::Awake() { Instance = this; }

void MenuScreensController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The default screen is opened first so that it lies below the special one in the history and Back
// returns to it. The request is cleared even when no special screen is set, so it is not carried
// to the next enable.
void MenuScreensController::OnEnable() {
  const bool special = SoundManager::SpecialScreentoopen;
  if (defaultScreen) OpenScreens(defaultScreen.get());
  if (special) {
    SoundManager::SpecialScreentoopen = false;
    if (specialScreen) OpenScreens(specialScreen.get());
  }
  StartCoroutine(DailyRewardCheck());
}

Routine MenuScreensController::DailyRewardCheck() {
  co_await seconds(dailyRewardDelay);
  // The claim flag is read after the delay, so a change made during the wait counts.
  if (DailyReward::canClaimReward && specialdailyRewards) OpenScreens(specialdailyRewards.get());
}

// Compares object identity, not type: two screens of one type can both be in the history.
bool MenuScreensController::InHistory(const MenuScreen* screen) const {
  return std::any_of(ScreenStack.begin(), ScreenStack.end(),
                     [screen](const Ref<MenuScreen>& s) { return s.get() == screen; });
}

void MenuScreensController::OpenScreens(ScreenType ScreenToOpen) {
  for (const Ref<MenuScreen>& s : _Screens)
    if (MenuScreen* screen = s.get()) screen->gameObject().SetActive(screen->_ScreenType == ScreenToOpen);
  for (const Ref<MenuScreen>& s : _Screens) {
    MenuScreen* screen = s.get();
    if (!screen || screen->_ScreenType != ScreenToOpen) continue;
    if (!InHistory(screen)) {
      ScreenStack.push_back(s);
      currentScreen = s;
    }
    // Updated for screens already in the history too, so the label follows what is shown rather
    // than what was pushed.
    if (Text* label = backBtn.get()) label->text = ScreenToOpen == ScreenType::MainMenu ? "Exit" : "Back";
  }
}

void MenuScreensController::OpenScreens(const MenuScreen* screen) {
  if (screen) OpenScreens(screen->_ScreenType);
}

// With MainMenu, Garage, ModeSelction in the history, the first pop drops ModeSelction and the
// second takes Garage off, because OpenScreens pushes only screens that are not in the stack.
// Garage is then pushed again and becomes currentScreen.
void MenuScreensController::CloseScreen() {
  if (ScreenStack.empty()) {
    OpenScreens(ScreenType::Exit);
    return;
  }
  ScreenStack.pop_back();
  if (ScreenStack.empty()) {
    OpenScreens(ScreenType::Exit);
    return;
  }
  // Copied, not referenced, since the pop on the next line destroys the stack's own element.
  const Ref<MenuScreen> below = ScreenStack.back();
  ScreenStack.pop_back();
  if (const MenuScreen* screen = below.get()) OpenScreens(screen->_ScreenType);
}

// Also gives -1 when the top entry no longer refers to a screen.
int MenuScreensController::topScreen() const {
  if (ScreenStack.empty() || !ScreenStack.back()) return -1;
  return static_cast<int>(ScreenStack.back()->_ScreenType);
}

RK_REGISTER(MenuScreensController) {
  r.field("Instance", &MenuScreensController::Instance);
  r.field("_Screens", &MenuScreensController::_Screens);
  r.field("ScreenStack", &MenuScreensController::ScreenStack);
  r.field("currentScreen", &MenuScreensController::currentScreen);
  r.field("defaultScreen", &MenuScreensController::defaultScreen);
  r.field("specialScreen", &MenuScreensController::specialScreen);
  r.field("specialdailyRewards", &MenuScreensController::specialdailyRewards);
  r.field("backBtn", &MenuScreensController::backBtn);
  r.field("dailyRewardDelay", &MenuScreensController::dailyRewardDelay);
  r.property("topScreen", [](const MenuScreensController& c) { return c.topScreen(); });
  // The cast selects the overload taking a ScreenType; the bare name would be ambiguous.
  r.op("OpenScreens",
       static_cast<void (MenuScreensController::*)(ScreenType)>(&MenuScreensController::OpenScreens));
  r.op("CloseScreen", &MenuScreensController::CloseScreen);
}

}  // namespace rk
