#pragma once
// The fifteen screens of the menu scene, stored as their number.
namespace rk {

enum class ScreenType {
  MainMenu = 0,
  ModeSelction = 1,
  LevelSelection = 2,
  CoinsShop = 3,
  Garage = 4,
  Customization = 5,
  EvioementSelection = 6,
  Setting = 7,
  Exit = 8,
  Loading = 9,
  SceneSelectionEndless = 10,
  EndlessMode = 11,
  MoreGames = 12,
  PlayerSelection = 13,
  DailyRewards = 14,
};

inline constexpr int kScreenTypeCount = 15;

}  // namespace rk
