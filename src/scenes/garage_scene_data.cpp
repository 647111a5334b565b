/*
 * Binds the members of the garage structs to named data fields with their units and limits,
 * descending from the scene through its lists to single cars and store elements. Rules that a
 * range cannot express are reported as problems: a car name that is empty, reserved or already
 * taken.
 */
#include "scenes/garage_scene_data.h"

#include <set>

#include "frontend/garage_keys.h"

namespace rk {

void GarageCarData::fields(DataFields& f) {
  f.String("carName", carName, true);
  if (carName.empty()) f.Problem("carName", "must not be empty: it is the car's ownership key");
  if (IsProgressKey(carName))
    f.Problem("carName",
              "\"" + carName + "\" is a progress key of the game; a car of that name would overwrite it");
  f.Int("carPrice", carPrice, "coins", 0, 1000000);
  f.Int("highSpeed", highSpeed, "units of the run speed", 1, 20);
  f.Numbers("colour", colour, "0..1 per channel", 0.0, 1.0);
}

void GarageElementData::fields(DataFields& f) {
  f.String("_Name", _Name, true);
  f.Number("_Price", _Price, "TotalCash", 0, 1000000);
  f.Int("Hp", Hp, "", 0, 1000);
  f.Int("Speed", Speed, "", 0, 1000);
  f.Int("Weight", Weight, "", 0, 10000);
}

void GarageCategoryData::fields(DataFields& f) {
  f.String("_Name", _Name, true);
  // An empty category would leave the store with nothing to show when browsing reaches it.
  f.List("Elements", Elements, 1, 32);
}

void GarageSceneData::fields(DataFields& f) {
  f.List("cars", cars, 1, 32);
  // insert returns false in second for a name already in the set, so cars A, B, A raise one
  // problem, at the third. The comparison is exact: "Sunny" and "sunny" count as two names.
  std::set<std::string> names;
  for (const GarageCarData& car : cars)
    if (!names.insert(car.carName).second)
      f.Problem("cars",
                "two cars are named \"" + car.carName + "\"; each car's name is its own ownership key");
  f.List("store", store, 1, 16);
  f.Number("carYaw", carYaw, "degrees", -360, 360);
  f.Number("turnSensitivity", turnSensitivity, "degrees/pixel", 0, 10);
}

}  // namespace rk
