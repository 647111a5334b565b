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

// One rickshaw of the showroom; element i of the list is RickShawsID i (Tuktuk, AutoRikshaw, ERikshaw).
struct RickshawData {
  int Price = 0;        // coins; 0: owned from the start
  bool isFree = false;  // free without purchase (the "IsUnlocked" check only)
  float Speed = 50.0f;  // the four figures, 0-100, shown as percentages
  float Grip = 50.0f;
  float brake = 50.0f;
  float Accelration = 50.0f;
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
  // The showroom: the tuk-tuk everyone starts with, the auto-rickshaw after about one good endless run
  // (500 coins), the e-rickshaw, best in every figure, after two or three (1500 coins).
  std::vector<RickshawData> rickshaws = {{0, true, 55.0f, 60.0f, 50.0f, 55.0f},
                                         {500, false, 70.0f, 65.0f, 60.0f, 70.0f},
                                         {1500, false, 85.0f, 75.0f, 80.0f, 90.0f}};
  // Degrees per second the showroom's turntable turns: a full turn in 12 s, slow enough to read the
  // figures while every side of the rickshaw comes round.
  float turntableSpeed = 30.0f;
  void fields(DataFields& f);
};

}  // namespace rk
