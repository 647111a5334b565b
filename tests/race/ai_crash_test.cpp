// The opponent's contacts: crashes on traffic (not on pickup carriers or construction areas), the flight,
// the respawn blink in the centre lane, and its arrival at the finish.
#include "platform/physics/collider.h"
#include "race_fixture.h"

namespace rk::testing {
namespace {

class AiCrashTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    StartWorldWithoutRay(/*racing=*/false);
  }
  bool CollidersOn() const {
    std::vector<Collider*> all;
    ai->gameObject().GetComponents<Collider>(all);
    for (const Collider* c : all)
      if (!c->enabled()) return false;
    return true;
  }
};

TEST_F(AiCrashTest, TouchingTrafficCrashesUnlessItIsAPickupCarrierOrRoadWorks) {
  struct Case {
    const char* name;
    const char* tag;
    bool crashes;
  };
  for (const Case c :
       {Case{"hatchback red(Clone)", tags::kTraffic, true}, Case{"boost(Clone)", tags::kTraffic, false},
        Case{"magnet(Clone)", tags::kTraffic, false}, Case{"ContructionArea(Clone)", tags::kTraffic, false},
        Case{"lamp post", tags::kRoadside, false}}) {
    SCOPED_TRACE(c.name);
    Place(2.0f, 0.0f);
    GameObject* o = Traffic(c.name, {3.0f, 0.0f, 0.0f}, c.tag);
    Frames(2);
    EXPECT_EQ(ai->crashed(), c.crashes);
    EXPECT_EQ(CollidersOn(), !c.crashes);
    engine->Destroy(o);
    Run(6.0f);
    EXPECT_FALSE(ai->crashed());
  }
}

TEST_F(AiCrashTest, ACrashFliesTheMeshThenRespawnsInTheCentreLaneBlinking) {
  Place(5.0f, 2.68f);
  ai->israycast = true;
  ai->Ismove = true;
  ai->Move();
  EXPECT_TRUE(ai->crashed());
  EXPECT_FALSE(ai->israycast);
  EXPECT_FALSE(CollidersOn());
  GameObject* mesh = ai->carMesh.get();
  // The flight: 8 units at 15 units per second, then the mesh is back at rest and the AI in the centre.
  Run(0.7f);
  EXPECT_FLOAT_EQ(Z(), 0.0f);
  EXPECT_FALSE(ai->Ismove);
  EXPECT_TRUE(ai->ismovecak);
  EXPECT_EQ(mesh->transform().localPosition(), AIRikshawControl::kMeshRest);
  // The blink: 0.2 s hidden, then 35 toggles 0.075 s apart; no colliders or look-ahead meanwhile.
  int toggles = 0;
  bool shown = mesh->activeSelf();
  for (int i = 0; i < 200 && ai->crashed(); ++i) {
    Frames(1);
    if (mesh->activeSelf() != shown) ++toggles, shown = mesh->activeSelf();
    if (ai->crashed()) {
      EXPECT_FALSE(ai->israycast);
      EXPECT_FALSE(CollidersOn());
    }
  }
  EXPECT_FALSE(ai->crashed());
  EXPECT_GE(toggles, 30);
  EXPECT_TRUE(mesh->activeSelf());
  EXPECT_TRUE(ai->israycast);
  EXPECT_TRUE(ai->changeline);
  EXPECT_TRUE(CollidersOn());
}

TEST_F(AiCrashTest, ACrashDuringALaneChangeEndsItWithoutColliders) {
  Place(2.0f, 0.0f);
  ai->line(true);
  for (int i = 0; i < 400 && ai->movespeed == 0.0f; ++i) Frames(1);
  ASSERT_NE(ai->movespeed, 0.0f);
  ai->Move();
  EXPECT_EQ(ai->movespeed, 0.0f);
  EXPECT_FALSE(ai->dodging());
  Run(1.0f);
  EXPECT_FLOAT_EQ(Z(), 0.0f);
  EXPECT_FALSE(CollidersOn());
}

TEST_F(AiCrashTest, ReachingTheFinishFirstMarksThePlayerSecond) {
  struct Case {
    bool game_over, first, second_after;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.game_over) + std::to_string(c.first));
    Endlessgameplaymanger::gameOver = c.game_over;
    gm->_1stpos = c.first;
    gm->_2ndpos = false;
    Place(2.0f, 0.0f);
    GameObject* finish = Traffic("RaceFinish", {2.0f, 0.0f, 0.0f}, tags::kRoadAnimater);
    Frames(2);
    EXPECT_EQ(gm->_2ndpos, c.second_after);
    EXPECT_FALSE(ai->crashed());
    engine->Destroy(finish);
    Frames(1);
  }
  Endlessgameplaymanger::gameOver = false;
}

}  // namespace
}  // namespace rk::testing
