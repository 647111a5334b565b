// Scene 3's streamed road as built: the junction volume's checkpoint and race finish, the piece lengths,
// and an hour of road without a seam, a jitter or an object far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/tags.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/collectable_spawner.h"
#include "world/move_object.h"
#include "world/rood_pooling.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

class RoadSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.started());
    CarSpawner::instance->startSpawnWait = 1e6f;  // nothing on the road but the road
    CollectableSpawener::Instance->startSpawnWait = 1e6f;
  }
  void Frames(int n) { game_.Frames(static_cast<uint64_t>(n)); }
  Engine& engine() { return game_.engine(); }
  // Up to top speed after the countdown and the tap.
  void StartRun() {
    Frames(250);
    Endlessgameplaymanger::instance->TapToPlay();
    Frames(180);
  }
  GameObject* Piece(int i) { return RoodPooling::instance->path[static_cast<size_t>(i)].get(); }
  Collider& Junction(int i) {
    return *Piece(i)->transform().Find("junction")->gameObject().GetComponent<Collider>();
  }
  EnviormentReposition& Volume() { return *engine().FindObjectOfType<EnviormentReposition>(); }

  support::GameHarness game_{support::HeadlessOptions("", "3")};
};

TEST_F(RoadSceneTest, TheFirstJunctionIsTheFinishTheRaceFindsAndEachPieceIsHalfAMinuteAtRunSpeedSeven) {
  Frames(1);
  RoodPooling* roads = RoodPooling::instance;
  ASSERT_NE(roads, nullptr);
  ASSERT_EQ(roads->path.size(), 2u);
  EXPECT_EQ(Endlessgameplaymanger::instance->Road->transform().parent(), nullptr);
  EXPECT_EQ(Piece(0)->transform().parent(), &Endlessgameplaymanger::instance->Road->transform());
  // The object tagged "RoadAnimater" that the race reads is the first piece's junction.
  GameObject* finish = engine().FindWithTag(tags::kRoadAnimater);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(&finish->transform(), Piece(0)->transform().Find("junction"));
  EXPECT_LT(finish->transform().position().x, -400.0f) << "beyond the camera's reach";
  // One junction a piece: 1260 units is 30 s at 6 x 7 units per second.
  const path_events* events = Piece(0)->GetComponent<path_events>();
  const float length = Piece(0)->transform().position().x - events->next_path->transform().position().x;
  EXPECT_NEAR(length / (MoveObject::kRoadFactor * 7.0f), 30.0f, 0.01f);
}

TEST_F(RoadSceneTest, AJunctionPassingTheRickshawLaysTheNextPieceAndPaysTheCheckpointOncePerJunction) {
  StartRun();
  Endlessgameplaymanger::fuel = 50.0f;
  const float coins = Endlessgameplaymanger::coins;
  const GameObject* point = Piece(0)->GetComponent<path_events>()->next_path.get();
  // Driven there: the junction reaches the rickshaw about 15 s after the tap.
  float fuel_before = 0.0f;
  for (int i = 0; i < 60 * 30 && RoodPooling::instance->current_path == 0; ++i) {
    fuel_before = Endlessgameplaymanger::fuel;
    Frames(1);
  }
  ASSERT_EQ(RoodPooling::instance->current_path, 1) << "the first junction never came";
  EXPECT_TRUE(Piece(1)->activeSelf());
  EXPECT_LT(glm::length(Piece(1)->transform().position() - point->transform().position()), 1e-3f);
  EXPECT_EQ(Endlessgameplaymanger::coins, coins + 20.0f);
  EXPECT_NEAR(Endlessgameplaymanger::fuel - fuel_before, 20.0f, 0.1f) << "+20 fuel, less a frame's drain";
  EXPECT_TRUE(Endlessgameplaymanger::instance->checkpointmsg->activeSelf());
  // The next one half a minute later.
  Frames(29 * 60);
  EXPECT_EQ(Endlessgameplaymanger::coins, coins + 20.0f);
  Frames(2 * 60);
  EXPECT_EQ(Endlessgameplaymanger::coins, coins + 40.0f);
  EXPECT_EQ(RoodPooling::instance->current_path, 0);
  // A checkpoint that would take fuel past 100 stops at 100.
  Endlessgameplaymanger::fuel = 95.0f;
  Volume().OnTriggerEnter(Junction(0));
  EXPECT_LE(Endlessgameplaymanger::fuel, 100.0f);
  EXPECT_GT(Endlessgameplaymanger::fuel, 99.0f);
}

TEST(RoadSceneRaceTest, InTheRaceTheJunctionEndsTheRaceOnceAndThePlayerIsFirstOnlyIfTheOpponentWasNot) {
  struct Case {
    const char* name;
    bool opponent_first;
    bool won, lost;
  };
  const Case cases[] = {{"player first", false, true, false}, {"opponent first", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::GameHarness race{support::HeadlessOptions("", "3")};
    ASSERT_TRUE(race.started());
    race.Frames(10);
    ProgressStore& store = ProgressPrefs::Get();
    store.SetInt("Multiplayer", 1);
    Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    gm->_2ndpos = c.opponent_first;
    const int currency = store.GetInt("Currency");
    log::clear_recent();
    EnviormentReposition* volume = race.engine().FindObjectOfType<EnviormentReposition>();
    Collider& junction =
        *RoodPooling::instance->path[0]->transform().Find("junction")->gameObject().GetComponent<Collider>();
    volume->OnTriggerEnter(junction);
    EXPECT_TRUE(Endlessgameplaymanger::gameOver);
    EXPECT_EQ(gm->_1stpos, c.won);
    EXPECT_EQ(gm->_2ndpos, c.lost);
    EXPECT_GT(store.GetInt("Currency"), currency) << "fail(): the race ended and paid";
    EXPECT_EQ(Endlessgameplaymanger::coins, 50.0f) << "no checkpoint in the race";
    // Through the volume a second time: nothing more.
    gm->_1stpos = false;
    volume->OnTriggerEnter(junction);
    EXPECT_FALSE(gm->_1stpos);
    int lines = 0;
    for (const std::string& l : log::recent()) lines += l.find("race finish reached") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(RoadSceneTest, AnHourOfRoadHasNoSeamNoJitterAndNothingFarFromTheOrigin) {
  StartRun();
  RoodPooling* roads = RoodPooling::instance;
  const int frames = 60 * 60 * 60;
  int laps = 0, last_current = roads->current_path;
  float last_x = Piece(0)->transform().position().x;
  float worst_step = 0.0f, worst_seam = 0.0f, farthest = 0.0f;
  std::string far_name;
  for (int f = 0; f < frames; ++f) {
    if (f % 3600 == 0) Endlessgameplaymanger::fuel = 100.0f;  // keep the run going
    const float run = ScrollTexture::scrollSpeed;
    Frames(1);
    // Jitter: every frame the road moves by 6 x run speed x frame time, no more, no less.
    const float x = Piece(0)->transform().position().x;
    const float expected = MoveObject::kRoadFactor * run / 60.0f;
    // A piece laid ahead jumps; every other frame is one step of the road.
    if (roads->current_path == last_current)
      worst_step = std::max(worst_step, std::fabs(x - last_x - expected));
    last_x = x;
    if (roads->current_path != last_current) {
      ++laps;
      last_current = roads->current_path;
    }
    // Seam: the piece ahead begins exactly where the one under the rickshaw ends.
    // Seam: the piece laid last begins exactly where the other one ends.
    if (f % 600 == 0 && laps > 0) {
      const glm::vec3 end =
          Piece(roads->next)->GetComponent<path_events>()->next_path->transform().position();
      worst_seam =
          std::max(worst_seam, glm::length(Piece(roads->current_path)->transform().position() - end));
    }
    if (f % 60 == 0)
      for (const GameObject* o : engine().objects())
        if (o->activeInHierarchy() && glm::length(o->transform().position()) > farthest) {
          farthest = glm::length(o->transform().position());
          far_name = o->name;
        }
  }
  EXPECT_FALSE(Endlessgameplaymanger::gameOver);
  EXPECT_GE(laps, 115) << "a junction every 30 s";
  EXPECT_LT(worst_step, 1e-3f);
  EXPECT_LT(worst_seam, 1e-3f);
  EXPECT_LT(farthest, 1e4f) << far_name;
}

}  // namespace
}  // namespace rk
