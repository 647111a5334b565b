#pragma once
// MenuScreensController: shows one menu screen at a time and keeps the history the back button walks.
// Opening a screen shows every screen of its type and hides the others; a screen enters the history once
// (opening one that is already in it shows it and leaves the history alone). Back pops the screen being
// closed and reopens the one below it; with nothing below, the Exit screen opens. Each time the menu
// starts it shows the default screen, then the special screen on top when a gameplay scene asked for it
// (SoundManager::SpecialScreentoopen, cleared here), and 2 s of game time later the daily reward screen
// when a reward can be claimed.
#include <vector>

#include "frontend/menu_screen.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Text;

class MenuScreensController : public Component {
 public:
  static inline MenuScreensController* Instance = nullptr;

  std::vector<Ref<MenuScreen>> _Screens;     // every screen of the menu, in a fixed order (scene)
  std::vector<Ref<MenuScreen>> ScreenStack;  // the history, most recent last
  Ref<MenuScreen> currentScreen;             // the screen last pushed
  Ref<MenuScreen> defaultScreen;             // shown when the menu starts (scene)
  Ref<MenuScreen> specialScreen;             // shown on top of it when a gameplay scene asked (scene)
  Ref<MenuScreen> specialdailyRewards;       // the daily reward screen (scene)
  Ref<Text> backBtn;                         // the back button's label: "Exit" on the main menu, else "Back"
  float dailyRewardDelay = 2.0f;             // seconds of game time after the menu starts

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void OpenScreens(ScreenType ScreenToOpen);
  void OpenScreens(const MenuScreen* screen);
  void CloseScreen();

  // The type of the screen shown on top, -1 when the history is empty.
  int topScreen() const;

 private:
  Routine DailyRewardCheck();
  bool InHistory(const MenuScreen* screen) const;
};

}  // namespace rk
