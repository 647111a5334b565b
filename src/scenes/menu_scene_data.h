#pragma once
// The scene values of the menu scene, as data/menu.json states them (data/README.md documents them).
#include <string>
#include <vector>

#include "platform/core/data_fields.h"

namespace rk {

// One day of the daily reward's cycle.
struct RewardDayData {
  int coins = 100;
  std::string dayDetails = "DAY";
  std::string rewardsTxt = "COINS";
  void fields(DataFields& f);
};

// One opponent the race search can find.
struct OpponentData {
  std::string name = "Raju";
  std::string sprite = "opponent";
  void fields(DataFields& f);
};

struct MenuSceneData {
  // Seven days of coins, growing through the week so coming back each day is worth more than the first
  // claim: 100, 150, 200, 250, 300, 400 and 500 coins (a week pays 1,900, about three endless runs).
  std::vector<RewardDayData> rewards = {{100, "DAY 1", "100 COINS"}, {150, "DAY 2", "150 COINS"},
                                        {200, "DAY 3", "200 COINS"}, {250, "DAY 4", "250 COINS"},
                                        {300, "DAY 5", "300 COINS"}, {400, "DAY 6", "400 COINS"},
                                        {500, "DAY 7", "500 COINS"}};
  std::vector<OpponentData> opponents = {{"Raju", "opponent"}, {"Pinky", "opponent"}, {"Bablu", "opponent"}};
  std::string rateUrl = "https://play.example/store/apps/details?id=com.example.rickshaw";
  std::string moreGamesUrl = "https://play.example/store/apps/developer?id=Rickshaw+Games";
  int careerLevels = 10;  // level buttons on the level screen
  void fields(DataFields& f);
};

}  // namespace rk
