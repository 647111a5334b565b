// data/garage.json: the shipped file loads and is documented, and a file whose car would overwrite a key of
// the progress store, or whose store has an empty category, is refused by file, key and problem.
#include <gtest/gtest.h>

#include <string>

#include "data_checks.h"
#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "scenes/garage_scene_data.h"

namespace rk {
namespace {

using GarageCase = DataCase;

// Each entry of the list below runs as a test of its own, with the entry as its parameter.
class GarageDataCases : public ::testing::TestWithParam<GarageCase> {};

TEST_P(GarageDataCases, RefusesNonsenseByName) {
  log::set_quiet(true);
  const GarageCase& c = GetParam();
  // The text is read under the shipped file's name, which is why each expected problem is prefixed
  // with "data/garage.json: ".
  DataFile file = DataFile::FromText(c.text, "data/garage.json");
  // Starts out with the declared defaults. After a refused read its first car must still have the
  // name that a fresh GarageSceneData has.
  GarageSceneData d;
  const bool read = file.Read(d);
  if (c.problem.empty()) {
    EXPECT_TRUE(read);
    // The streamed message is evaluated only when the check fails, and then the list has an entry,
    // so front() is valid.
    EXPECT_TRUE(file.problems().empty()) << file.problems().front();
  } else {
    EXPECT_FALSE(read);
    ASSERT_FALSE(file.problems().empty());
    // Only the first problem is compared, word for word; a text may give more after it. Rewording
    // a message in the loader means changing it here too.
    EXPECT_EQ(file.problems().front(), "data/garage.json: " + c.problem);
    // Refused whole: the declared cars stay.
    EXPECT_EQ(d.cars.front().carName, GarageSceneData{}.cars.front().carName);
  }
}

std::string OneCar(const std::string& name) {
  // The name is pasted in without escaping, so it must not contain a quote or a backslash.
  // OneCar("coins") gives {"cars": [{"carName": "coins", "carPrice": 0}]}.
  return R"({"cars": [{"carName": ")" + name + R"(", "carPrice": 0}]})";
}

// An empty problem means that the text must load. Reserved names are refused by their exact
// pattern: "SelectedPlayer3" is a progress key, "SelectedPlayerOne" is not. Indices in the
// messages count from 0, while a duplicate name is reported against the whole list, as 'cars'. The
// function at the end turns each case's name into its test name, so gtest needs the names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Garage, GarageDataCases,
    ::testing::Values(
        GarageCase{"Defaults", "{}", ""}, GarageCase{"AnOrdinaryName", OneCar("Thunder"), ""},
        GarageCase{"NamesThatOnlyResembleKeys",
                   R"({"cars": [{"carName": "SelectedPlayerOne"}, {"carName": "Catagory2ElementLock"},
                                {"carName": "coins2"}, {"carName": "Catagory"}]})",
                   ""},
        GarageCase{"NameOfTheGaragesCoins", OneCar("coins"),
                   "key 'cars[0].carName': \"coins\" is a progress key of the game; a car of that name would "
                   "overwrite it"},
        GarageCase{"NameOfTheCoinBalance", OneCar("Currency"),
                   "key 'cars[0].carName': \"Currency\" is a progress key of the game; a car of that name "
                   "would overwrite it"},
        GarageCase{
            "NameOfThePolicyMark", OneCar("Policy"),
            "key 'cars[0].carName': \"Policy\" is a progress key of the game; a car of that name would "
            "overwrite it"},
        GarageCase{
            "NameOfAStoreLock", OneCar("Catagory1ElementLock12"),
            "key 'cars[0].carName': \"Catagory1ElementLock12\" is a progress key of the game; a car of "
            "that name would overwrite it"},
        GarageCase{"NameOfAStoreSelection", OneCar("SelectedPlayer3"),
                   "key 'cars[0].carName': \"SelectedPlayer3\" is a progress key of the game; a car of that "
                   "name would overwrite it"},
        GarageCase{"NameOfAShowroomOwnership", OneCar("TuktukOwned"),
                   "key 'cars[0].carName': \"TuktukOwned\" is a progress key of the game; a car of that name "
                   "would overwrite it"},
        GarageCase{"NameOfTheSelection", OneCar("selectedCar"),
                   "key 'cars[0].carName': \"selectedCar\" is a progress key of the game; a car of that name "
                   "would overwrite it"},
        GarageCase{"EmptyName", OneCar(""),
                   "key 'cars[0].carName': must not be empty: it is the car's ownership key"},
        GarageCase{"TwoCarsOfOneName",
                   R"({"cars": [{"carName": "Twin"}, {"carName": "Twin", "carPrice": 10}]})",
                   "key 'cars': two cars are named \"Twin\"; each car's name is its own ownership key"},
        GarageCase{"NoCars", R"({"cars": []})", "key 'cars': must list 1 to 32 entries, lists 0"},
        GarageCase{"EmptyCategory", R"({"store": [{"_Name": "Horns", "Elements": []}]})",
                   "key 'store[0].Elements': must list 1 to 32 entries, lists 0"},
        GarageCase{"NegativePrice", R"({"cars": [{"carName": "Cheap", "carPrice": -5}]})",
                   "key 'cars[0].carPrice': must be between 0 and 1000000 coins, is -5"}),
    [](const ::testing::TestParamInfo<GarageCase>& info) { return std::string(info.param.name); });

TEST(GarageDataTest, ShippedFileLoadsCleanlyAndEveryKeyIsDocumented) {
  // Besides loading the file, this looks for each declared key between backquotes in
  // data/README.md, so a key added to GarageSceneData fails here until it is documented.
  ExpectSound<GarageSceneData>("garage.json");
}

}  // namespace
}  // namespace rk
