#pragma once
// The scene values of the car garage ("Garage"), as data/garage.json states them (data/README.md
// documents them).
#include <array>
#include <string>
#include <vector>

#include "platform/core/data_fields.h"

namespace rk {

// One car of the garage. Its name is also its ownership key in the progress store, so it must not be one
// of the store's own keys, and no two cars may share one.
struct GarageCarData {
  std::string carName = "Runner";
  int carPrice = 0;                                   // in "coins"
  int highSpeed = 5;                                  // the lane runner's top speed, units of the run speed
  std::array<float, 3> colour = {0.9f, 0.75f, 0.1f};  // body paint, red green blue 0..1
  void fields(DataFields& f);
};

struct GarageElementData {
  std::string _Name = "Element";
  float _Price = 0.0f;  // in "TotalCash"
  int Hp = 50;
  int Speed = 50;
  int Weight = 50;
  void fields(DataFields& f);
};

struct GarageCategoryData {
  std::string _Name = "Category";
  std::vector<GarageElementData> Elements = {GarageElementData{}};
  void fields(DataFields& f);
};

struct GarageSceneData {
  // A starter that every garage owns, then one car a good run or two apart (a run pays about 200 "coins"
  // per km), the fastest last.
  std::vector<GarageCarData> cars = {{"Sunny", 0, 5, {0.95f, 0.78f, 0.10f}},
                                     {"Meadow", 300, 6, {0.15f, 0.60f, 0.25f}},
                                     {"Monsoon", 800, 7, {0.15f, 0.40f, 0.85f}},
                                     {"Chilli", 1500, 8, {0.85f, 0.15f, 0.10f}}};
  // Two categories of three: the first purchase fits the first 1000 of "TotalCash", the dearest needs a
  // second visit.
  std::vector<GarageCategoryData> store = {
      {"Bodies", {{"Classic", 0, 60, 55, 70}, {"Sport", 400, 75, 70, 60}, {"Cargo", 700, 90, 45, 95}}},
      {"Wheels", {{"Steel", 0, 50, 50, 50}, {"Alloy", 300, 55, 65, 40}, {"Racing", 900, 60, 85, 35}}}};
  float carYaw = 30.0f;  // degrees about y the car stands at on the platform: three quarters to the camera
  float turnSensitivity = 0.4f;  // rotateCar: degrees per pixel of drag, and per frame of the idle spin
  void fields(DataFields& f);
};

}  // namespace rk
