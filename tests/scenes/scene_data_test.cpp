/*
 * Checks how the game's JSON data files are read and what a scene does with their content. The
 * parameterised tests feed small JSON texts to the endless and shell declarations and compare the
 * problem reported, key and wording included. The shipped files are then checked against their
 * declarations. The fixtures at the end go through the real scene: they write a file into a
 * temporary folder, point RK_DATA_ROOT at it and only then start the game, so the built objects
 * and the log show whether the file was used or refused.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data_checks.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/ads_service_data.h"
#include "scenes/boot_scene_data.h"
#include "scenes/endless_scene_data.h"
#include "scenes/menu_scene_data.h"
#include "scenes/race_scene_data.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"

namespace rk {
namespace {

using Case = DataCase;

// Builds a lanes list of any length by repeating -2, -1, 0, 1, 2: Lanes(6) gives [-2, -1, 0, 1, 2,
// -2]. The cases that use it expect a complaint about the count, not about a lane's position.
std::string Lanes(int count) {
  std::string text = "{\"lanes\": [";
  for (int i = 0; i < count; ++i) text += (i ? ", " : "") + std::to_string(i % 5 - 2);
  return text + "]}";
}

class EndlessDataCases : public ::testing::TestWithParam<Case> {};

TEST_P(EndlessDataCases, RefusesNonsenseByName) {
  ExpectFirstProblem<EndlessSceneData>(GetParam(), "data/endless.json");
}

// Keys left out of a case keep their built-in values, and the limits are checked on the result. A
// minCarWaveWait of 30 alone is refused against the built-in maximum of 0. Width 12 fails because
// outer lanes at 5.36 either side take 10.72 and the required 13.12 leaves 2.4 for the vehicle;
// with lanes at 4 the same sum is 10.4, so width 11 passes. Scenery at 12 with range 5 comes as
// near as 7, under the limit of 9. Changing a built-in lane or limit therefore changes the
// expected texts.
INSTANTIATE_TEST_SUITE_P(
    Endless, EndlessDataCases,
    ::testing::Values(
        Case{"Defaults", "{}", ""},
        Case{"OtherLanesInTheirBands", R"({"lanes": [-4, -2, 0, 2, 4], "road": {"width": 11}})", ""},
        Case{"ANewKindOfAKnownLook",
             R"({"traffic": {"kinds": [{"name": "bus purple", "look": "bus", "paint": [0.5, 0.1, 0.6]}]}})",
             ""},
        Case{"CarsPerWaveUpsideDown",
             R"({"traffic": {"normal": {"minCarsPerWave": 50, "maxCarsPerWave": 30}}})",
             "key 'traffic.normal.minCarsPerWave': must not be above maxCarsPerWave (50 > 30)"},
        Case{"SpawnWaitUpsideDown",
             R"({"traffic": {"dense": {"minCarSpawnWait": 5, "maxCarSpawnWait": 0.1}}})",
             "key 'traffic.dense.minCarSpawnWait': must not be above maxCarSpawnWait (5 > 0.1)"},
        Case{"WaveWaitUpsideDown", R"({"traffic": {"normal": {"minCarWaveWait": 30}}})",
             "key 'traffic.normal.minCarWaveWait': must not be above maxCarWaveWait (30 > 0)"},
        Case{"LanesAllAtZero", R"({"lanes": [0, 0, 0, 0, 0]})",
             "key 'lanes[1]': an inner lane must lie left of the centre, farther than 0.75 and nearer than "
             "3.2 "
             "from it, is 0"},
        Case{"LanesUnsorted", R"({"lanes": [-2.68, -5.36, 0, 2.68, 5.36]})",
             "key 'lanes[1]': an inner lane must lie left of the centre, farther than 0.75 and nearer than "
             "3.2 "
             "from it, is -5.36"},
        Case{"CentreLaneOffCentre", R"({"lanes": [-5.36, -2.68, 0.5, 2.68, 5.36]})",
             "key 'lanes[2]': the centre lane must lie at 0, is 0.5"},
        Case{"InnerLaneInTheCentreBand", R"({"lanes": [-5.36, -2.68, 0, 0.5, 5.36]})",
             "key 'lanes[3]': an inner lane must lie right of the centre, farther than 0.75 and nearer than "
             "3.2 "
             "from it, is 0.5"},
        Case{"SixLanes", Lanes(6), "key 'lanes': must be a list of 5 numbers, is a list of 6"},
        Case{"AHundredThousandLanes", Lanes(100000),
             "key 'lanes': must be a list of 5 numbers, is a list of 100000"},
        Case{"MoveRangeShortOfTheLanes", R"({"player": {"LeftmoveRange": 4}})",
             "key 'player.LeftmoveRange': must reach the left outer lane (5.36), is 4"},
        Case{"RightMoveRangeShortOfTheLanes", R"({"player": {"RightmoveRange": 5.3}})",
             "key 'player.RightmoveRange': must reach the right outer lane (5.36), is 5.3"},
        Case{"RoadNarrowerThanTheLanes", R"({"road": {"width": 12}})",
             "key 'road.width': must hold the outer lanes and the widest vehicle (at least 13.12), is 12"},
        Case{"StartBeyondAnyNumber", R"({"player": {"startX": 1e400}})",
             "key 'player.startX': number overflow parsing '1e400'"},
        Case{"NegativeInfinityInAList", R"({"lanes": [-1e400, -2.68, 0, 2.68, 5.36]})",
             "key 'lanes[0]': number overflow parsing '-1e400'"},
        Case{"WholeNumberBeyond32Bits", R"({"road": {"maxBoats": 99999999999}})",
             "key 'road.maxBoats': must be between 0 and 20 boats, is 99999999999"},
        Case{"JunctionBeyondThePiece", R"({"road": {"pieceLength": 800, "junctionLead": 900}})",
             "key 'road.junctionLead': must be shorter than pieceLength (900 >= 800)"},
        Case{"UnknownTheme",
             R"({"road": {"roadTransitions": [{"transitionRoadObject": "road bridge", )"
             R"("newRoadObject": "road moon"}]}})",
             "key 'road.roadTransitions[0].newRoadObject': must be one of \"road city\", \"road fields\", "
             "\"road desert\", \"road bridge\", \"road crossing\", is \"road moon\""},
        Case{"ThemeChangeDelaysReversed",
             R"({"road": {"roadTransitions": [{"minDelay": 9, "maxDelay": 3, )"
             R"("transitionRoadObject": "road bridge", "newRoadObject": "road city"}]}})",
             "key 'road.roadTransitions[0].minDelay': must not be above maxDelay (9 > 3)"},
        Case{"ScenerySpilledOntoTheRoad", R"({"road": {"roadside": {"spawnZ": 12, "randomSpawnRange": 5}}})",
             "key 'road.roadside.randomSpawnRange': must keep the scenery clear of the road (spawnZ - range "
             "at "
             "least 9), is 5"},
        Case{"UnknownLook", R"({"traffic": {"kinds": [{"name": "cart", "look": "cart"}]}})",
             "key 'traffic.kinds[0].look': must be one of \"hatchback\", \"saloon\", \"van\", \"bus\", "
             "\"lorry\", \"tanker\", \"construction\", \"train crossing\", \"gas truck\", "
             "\"helicopter\", \"ride truck\", \"ramp truck\", \"tank truck\", \"ufo truck\", is \"cart\""},
        Case{"KindWithoutName", R"({"traffic": {"kinds": [{"look": "bus"}]}})",
             "key 'traffic.kinds[0].name': missing"},
        Case{"TwoKindsOfOneName", R"({"traffic": {"kinds": [{"name": "a"}, {"name": "a"}]}})",
             "key 'traffic.kinds[1].name': names the kind \"a\" a second time (first: kinds[0])"},
        Case{"NoKinds", R"({"traffic": {"kinds": []}})",
             "key 'traffic.kinds': must list 1 to 200 entries, lists 0"},
        Case{"OneCopyForAllKinds", R"({"traffic": {"prewarm": 6}})", "key 'traffic.prewarm': unknown key"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class ShellDataCases : public ::testing::TestWithParam<Case> {};

TEST_P(ShellDataCases, RefusesNonsenseByName) {
  ExpectFirstProblem<ShellData>(GetParam(), "data/shell.json");
}

// The key "extra" is unknown to the shell data, yet the overflow is what gets reported: a number
// that can't be parsed is named ahead of the unknown key. Case names become test names here, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shell, ShellDataCases,
    ::testing::Values(Case{"Defaults", "{}", ""},
                      Case{"AnotherAddress", R"({"privacyPolicyUrl": "http://example.org/p"})", ""},
                      Case{"UnusedNumberBeyondAnyNumber", R"({"extra": 1e999})",
                           "key 'extra': number overflow parsing '1e999'"},
                      Case{"UnknownKey", R"({"policyTitel": "x"})", "key 'policyTitel': unknown key"},
                      Case{"TitleNotAString", R"({"policyTitle": 3})",
                           "key 'policyTitle': must be a string, is 3"},
                      Case{"AddressOfALocalFile", R"({"privacyPolicyUrl": "file:///etc/passwd"})",
                           "key 'privacyPolicyUrl': must be an http:// or https:// address"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The shipped files, their declarations and their documentation agree.
TEST(SceneDataTest, ShippedFilesLoadCleanlyAndEveryKeyIsDocumented) {
  ExpectSound<EndlessSceneData>("endless.json");
  ExpectSound<ShellData>("shell.json");
  ExpectSound<AdsData>("ads.json");
  ExpectSound<MenuSceneData>("menu.json");
  ExpectSound<RaceSceneData>("race.json");
}

TEST(SceneDataTest, ShippedEndlessFileStatesTheKindsInTheirOrder) {
  EndlessSceneData d;
  DataFile file = DataFile::Open("endless.json");
  ASSERT_TRUE(file.Read(d));
  const std::vector<TrafficKindData> declared = EndlessTrafficData::DefaultTrafficKinds();
  // Equal sizes are required before the loop indexes both lists with one counter. The comparison
  // goes position by position, so two swapped entries fail even though the same kinds are present;
  // paint is not compared.
  ASSERT_EQ(d.traffic.kinds.size(), declared.size());
  for (size_t i = 0; i < declared.size(); ++i) {
    EXPECT_EQ(d.traffic.kinds[i].name, declared[i].name);
    EXPECT_EQ(d.traffic.kinds[i].look, declared[i].look);
    EXPECT_EQ(d.traffic.kinds[i].prewarm, declared[i].prewarm);
  }
}

// Scene 3 built from a data folder of the test's own.
class EndlessSceneFromData : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    // The tests look for messages in the recent log, so lines left by an earlier test in the same
    // process could satisfy them.
    log::clear_recent();
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
    // unset and an empty variable both leave saved_root_ empty, and TearDown then unsets the
    // variable.
    if (const char* root = std::getenv("RK_DATA_ROOT")) saved_root_ = root;
    ::setenv("RK_DATA_ROOT", data_.path().c_str(), 1);
  }
  void TearDown() override {
    // The game goes first, while RK_DATA_ROOT still names the folder it was started on.
    game_.reset();
    if (saved_root_.empty())
      ::unsetenv("RK_DATA_ROOT");
    else
      ::setenv("RK_DATA_ROOT", saved_root_.c_str(), 1);
  }
  // Scene 3 on the test's data folder, after its first frame.
  ObjectPool* StartScene() {
    game_ = std::make_unique<support::GameHarness>(support::HeadlessOptions("", "3"));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a pointer can't do. Callers check the pool for null themselves.
    EXPECT_TRUE(game_->started());
    // The pool has made its copies by the end of this frame, so callers can look into its storage.
    game_->Frames(1);
    return game_->engine().FindObjectOfType<ObjectPool>();
  }
  ObjectPool* Start(const std::string& endless_json) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the scene starts and reads it.
    std::ofstream(data_.path() / "endless.json") << endless_json;
    return StartScene();
  }
  // Created with the fixture, before SetUp needs its path, and declared ahead of game_ so that it
  // also outlives the game on destruction.
  support::TempDir data_{"rk-scene-data"};
  std::string saved_root_;
  std::unique_ptr<support::GameHarness> game_;
};

TEST_F(EndlessSceneFromData, ANewKindIsAnEntryInTheData) {
  ObjectPool* pool = Start(R"({"traffic": {"kinds": [
      {"name": "bus purple", "look": "bus", "paint": [0.5, 0.1, 0.6], "prewarm": 2},
      {"name": "ContructionArea", "look": "construction", "prewarm": 1}]}})");
  ASSERT_NE(pool, nullptr);
  // Two, the number of entries in the file: a kinds list in the data replaces the built-in kinds
  // and is not added to them.
  ASSERT_EQ(pool->cars.size(), 2u);
  poolObject* bus = pool->Kind("bus purple");
  ASSERT_NE(bus, nullptr);
  // One copy for each unit of the entry's prewarm, here 2. This also makes front() below valid.
  ASSERT_EQ(bus->storage.size(), 2u);
  GameObject* copy = bus->storage.front().get();
  EXPECT_EQ(copy->name, "bus purple(Clone)");
  // The entry names no tag; it comes with the look. A bus look gives "Traffic", while the
  // construction look further down gives "Construction".
  EXPECT_EQ(copy->tag, "Traffic");
  EXPECT_FALSE(copy->GetComponent<MoveObject>()->switchLine);
  EXPECT_EQ(pool->Kind("ContructionArea")->storage.front()->tag, "Construction");
}

TEST_F(EndlessSceneFromData, ABrokenFileIsNamedAndTheSceneUsesItsDefaults) {
  // Two separate faults in one file: the checks go on after the first, so both must appear in the
  // log, followed by the line saying that the file is not used.
  ObjectPool* pool = Start(R"({"lanes": [0, 0, 0, 0, 0], "traffic": {"normal": {"minCarsPerWave": 50,
      "maxCarsPerWave": 30}}})");
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(log::contains("data/endless.json: key 'lanes[1]': an inner lane must lie left of the centre"));
  EXPECT_TRUE(log::contains(
      "data/endless.json: key 'traffic.normal.minCarsPerWave': must not be above maxCarsPerWave (50 > 30)"));
  EXPECT_TRUE(log::contains("data/endless.json: not used; the game plays with its built-in values"));
  EXPECT_EQ(pool->cars.size(), EndlessTrafficData::DefaultTrafficKinds().size());
  const CarSpawner* spawner = CarSpawner::instance;
  ASSERT_NE(spawner, nullptr);
  // The file had these two the other way round, 50 and 30, so the values tell the built-in
  // settings from the refused ones.
  EXPECT_EQ(spawner->minCarsPerWave, 30);
  EXPECT_EQ(spawner->maxCarsPerWave, 50);
  ASSERT_EQ(spawner->candidates.size(), 5u);
  // The built-in left outer lane. A 0 here would mean that the file's lanes had been taken over
  // although the file was refused.
  EXPECT_FLOAT_EQ(spawner->candidates[0]->transform().position().z, -5.36f);
}

TEST_F(EndlessSceneFromData, ADirectoryInPlaceOfTheFileIsNamed) {
  std::filesystem::create_directory(data_.path() / "endless.json");
  // StartScene is called directly because Start would try to write a file under the name the
  // directory now holds.
  ObjectPool* pool = StartScene();
  EXPECT_TRUE(log::contains("data/endless.json: cannot be read: it is a directory"));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->cars.size(), EndlessTrafficData::DefaultTrafficKinds().size());
}

// Scene 2 built from a map of the test's own data folder.
class CareerSceneFromData : public EndlessSceneFromData {
 protected:
  // Reuses the parent's temporary folder, environment handling and TearDown, but writes the map
  // file and starts scene 2. It returns false without running a frame if the game did not start,
  // so the caller can stop with ASSERT_TRUE.
  bool StartCareer(const std::string& openmap_json) {
    std::ofstream(data_.path() / "openmap.json") << openmap_json;
    game_ = std::make_unique<support::GameHarness>(support::HeadlessOptions("", "2"));
    if (!game_->started()) return false;
    game_->Frames(30);
    return true;
  }
};

TEST_F(CareerSceneFromData, AMapWhosePlacesNameMissingEdgesIsNamedAndNotBuiltFrom) {
  // A place on an edge the map lacks, and an edge from a node it lacks: building from either would index
  // past the map's lists.
  ASSERT_TRUE(StartCareer(R"({"nodes": [{"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 0, "z": 100}],
      "edges": [{"name": "ab", "from": "A", "to": "Q"}],
      "places": [{"name": "stop", "kind": "stop", "edge": "x", "distance": 10}],
      "levels": []})"));
  EXPECT_TRUE(log::contains("data/openmap.json"));
  // "stop" is the place given in the map above, on edge "x", while the only edge there is "ab". An
  // object of that name would show that the scene had been built from the refused map.
  EXPECT_EQ(game_->engine().Find("stop", true), nullptr);
}

}  // namespace
}  // namespace rk
