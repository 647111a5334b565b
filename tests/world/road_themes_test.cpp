// Theme changes of the road (RoadTransitions), the river's boats and the push volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/rigidbody.h"
#include "world/river_boats.h"
#include "world/road_transitions.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

// New pieces start at the manager's x and travel to RoadTransitions::kRestX, so this value fixes
// the 100 units that each stage of a change has to cover.
constexpr float kManagerX = -93.35f;  // a new piece joins the one at rest 100 units ahead

// Build fills the three pointers below for the tests of the theme changes. The boat and push
// volume tests make their own objects and never call it, so the pointers stay null there.
class RoadThemesTest : public WorldTest {
 protected:
  // The pieces have no content, since the tests tell them apart by name alone; a copy's name gains
  // "(Clone)".
  static ObjectTemplate Piece(const std::string& name) {
    return {name, [](GameObject&) {}};
  }
  // The "Road manager" with these theme changes, the start road at rest, and the water.
  void Build(std::vector<RoadTransition> changes) {
    // The manager wakes when the scope closes, after its changes, start road and water have been
    // assigned.
    Engine::BuildScope scope(*engine);
    start = engine->CreateObject("road start");
    start->transform().setPosition({RoadTransitions::kRestX, 0.0f, 0.0f});
    water = engine->CreateObject("water");
    GameObject* m = engine->CreateObject("Road manager");
    m->transform().setPosition({kManagerX, 0.0f, 0.0f});
    t = m->AddComponent<RoadTransitions>();
    t->roadTransitions = std::move(changes);
    t->startRoadObject = start;
    t->water = water;
    t->roadPartsWithWater = {"bridge"};
  }
  // A null name leaves that template unset, which makes the change incomplete. The delay is drawn
  // in whole seconds below max_delay, so 1 and 2 always give 1 s.
  static RoadTransition Change(int min_delay, int max_delay, const char* join, const char* road) {
    RoadTransition c;
    c.minDelay = min_delay;
    c.maxDelay = max_delay;
    if (join) c.transitionRoadObject = Piece(join);
    if (road) c.newRoadObject = Piece(road);
    return c;
  }
  // Theme pieces shown now (the start road and every copy).
  int Shown() {
    // The start road is no copy and is counted apart. A test that uses a new piece name must add
    // it to the list, or its copies go uncounted.
    int n = start->activeSelf() ? 1 : 0;
    for (const char* name : {"bridge(Clone)", "fields(Clone)", "crossing(Clone)", "desert(Clone)"})
      for (GameObject* o : engine->Named(name))
        if (o->activeSelf()) ++n;
    return n;
  }

  GameObject* start = nullptr;
  GameObject* water = nullptr;
  RoadTransitions* t = nullptr;
};

TEST_F(RoadThemesTest, AChangeMovesInInTwoStagesAndShowsTheWaterWhileAPartWithWaterIsOut) {
  Build({Change(2, 3, "bridge", "fields")});
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(1);
  EXPECT_EQ(t->transitionIndex, -1);
  EXPECT_EQ(t->currentRoadObject.get(), start);
  EXPECT_FALSE(water->activeSelf());
  Run(2.0f);
  // The delay of 2 to 3 can only be 2 s, so the change has just begun. roadTransition stays true
  // through both stages, while transitionStart is true only in the first, when the joining piece
  // moves in.
  ASSERT_EQ(t->transitionIndex, 0);
  ASSERT_TRUE(t->roadTransition);
  EXPECT_TRUE(t->transitionStart);
  GameObject* join = t->newRoadObject.get();
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->name, "bridge(Clone)");
  // Both move along +x at 7 x run speed, the join keeping its place behind the current road.
  const float gap = start->transform().position().x - join->transform().position().x;
  EXPECT_NEAR(gap, RoadTransitions::kRestX - kManagerX, 0.5f);
  const float x0 = join->transform().position().x;
  Frames(1);
  // The speed is 7 x 7 = 49 units per second, which makes 0.98 in a frame.
  EXPECT_NEAR(join->transform().position().x - x0, 7.0f * 7.0f * kDt, 1e-4f);
  EXPECT_TRUE(water->activeSelf());
  // 100 units at 49 units/s: the join is at rest after about 2 s, the old road gone, the new one coming.
  Run(2.2f);
  EXPECT_FALSE(t->transitionStart);
  EXPECT_TRUE(t->roadTransition);
  EXPECT_EQ(t->currentRoadObject.get(), join);
  EXPECT_FALSE(start->activeSelf()) << "the old road went";
  GameObject* road = t->newRoadObject.get();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->name, "fields(Clone)");
  EXPECT_TRUE(water->activeSelf());
  // The second stage needs about 2 s more, as the new road has the same 100 units to cover.
  Run(2.5f);
  EXPECT_FALSE(t->roadTransition);
  EXPECT_EQ(t->currentRoadObject.get(), road);
  // Steps of 0.98 do not add up to exactly 100, so equality here means the piece is set onto its
  // resting place on arrival.
  EXPECT_FLOAT_EQ(road->transform().position().x, RoadTransitions::kRestX);
  EXPECT_FALSE(join->activeSelf());
  EXPECT_FALSE(water->activeSelf()) << "no part with water left";
  EXPECT_EQ(Shown(), 1);
}

TEST_F(RoadThemesTest, AChangeDueWhileAnotherMovesInWaitsForItSoNoPieceIsStranded) {
  // The second change is due 1 s after the first started, long before the first has moved in.
  Build({Change(1, 2, "bridge", "fields"), Change(1, 2, "crossing", "desert")});
  ScrollTexture::scrollSpeed = 2.0f;  // 14 units/s: each stage takes about 7 s
  int most = 0;
  bool overlapped = false;
  // Forty seconds leave room for both changes: four stages of about 7.1 s and the delays come to
  // roughly 30 s.
  for (int f = 0; f < 40 * 50; ++f) {
    Frames(1);
    most = std::max(most, Shown());
    // A second change that started too early would bring in its piece while two from the first
    // were still shown, giving more than two.
    if (t->transitionIndex == 1 && t->roadTransition && t->transitionStart && Shown() > 2) overlapped = true;
    // A direct call while a change moves in does nothing either.
    if (f == 150) {
      ASSERT_TRUE(t->roadTransition);
      GameObject* moving = t->newRoadObject.get();
      t->startTransition();
      EXPECT_EQ(t->newRoadObject.get(), moving);
    }
  }
  EXPECT_FALSE(overlapped);
  EXPECT_LE(most, 2) << "never more than the road and the piece moving in";
  EXPECT_EQ(t->transitionIndex, 1);
  EXPECT_FALSE(t->roadTransition);
  ASSERT_NE(t->currentRoadObject.get(), nullptr);
  EXPECT_EQ(t->currentRoadObject->name, "desert(Clone)");
  EXPECT_EQ(Shown(), 1) << "only the last theme's road is left";
}

TEST_F(RoadThemesTest, AnIncompleteChangeIsSkippedWithItsLogLine) {
  Build({Change(1, 2, "bridge", nullptr), Change(1, 2, "crossing", "desert")});
  ScrollTexture::scrollSpeed = 7.0f;
  Run(1.5f);
  EXPECT_TRUE(log::contains("element 0 of the road transitions is not complete"));
  EXPECT_FALSE(t->roadTransition);
  // The second change comes due 1 s after the skipped one, at about 2 s, so at 3.5 s it is still
  // in its first stage.
  Run(2.0f);
  EXPECT_EQ(t->transitionIndex, 1);
  EXPECT_TRUE(t->roadTransition);
}

TEST_F(RoadThemesTest, WithoutAStartRoadNoChangeRuns) {
  Build({Change(1, 2, "bridge", "fields")});
  // The reference is cleared before any frame runs, and 3 s is well past the 1 s delay, so a
  // change would have shown by then.
  t->startRoadObject = {};
  Run(3.0f);
  EXPECT_EQ(t->transitionIndex, -1);
  EXPECT_FALSE(t->roadTransition);
}

TEST_F(RoadThemesTest, BoatsAreMadeOnTheRiverAndSailOnWithinItsReach) {
  // The boats are made when the spawner wakes.
  RiverBoats* b = nullptr;
  // The builder runs inside Instantiate and sets the limits and templates before the component
  // wakes; b is null until then.
  const ObjectTemplate spawner{"river", [&b](GameObject& r) {
                                 b = r.AddComponent<RiverBoats>();
                                 b->minBoats = 3;
                                 b->maxBoats = 6;
                                 b->boats = {Piece("boat a"), Piece("boat b")};
                               }};
  GameObject* river = engine->Instantiate(spawner, {-200.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(b, nullptr);
  // The upper limit is excluded, so 3 and 6 give three, four or five boats.
  ASSERT_GE(b->moveBoats.size(), 3u);
  ASSERT_LT(b->moveBoats.size(), 6u);
  for (const Ref<GameObject>& boat : b->moveBoats) {
    // Ranges are local to the river, which stands at x -200; the world x of a boat lies between
    // -310 and -280.
    const glm::vec3 p = boat->transform().localPosition();
    EXPECT_GE(p.x, -110.0f);
    EXPECT_LT(p.x, -80.0f);
    EXPECT_FLOAT_EQ(p.y, -8.85f);
    EXPECT_GE(p.z, -100.0f);
    EXPECT_LT(p.z, 100.0f);
    EXPECT_EQ(boat->transform().parent(), &river->transform());
  }
}

TEST_F(RoadThemesTest, BoatsSailAlongTheSpawnersForwardAndComeBackInAtTheRiversOtherEnd) {
  GameObject* river = engine->CreateObject("RiverBoats");
  RiverBoats* b = river->AddComponent<RiverBoats>();
  b->boats = {Piece("boat")};
  b->minBoats = 1;
  b->maxBoats = 2;
  GameObject* boat = engine->Instantiate(b->boats[0], &river->transform());
  // Replacing the list with this one boat gives the test a known starting point to measure from.
  b->moveBoats = {boat};
  boat->transform().setLocalPosition({-90.0f, -8.85f, 0.0f});
  Frames(1);
  EXPECT_NEAR(boat->transform().localPosition().z, 15.0f * kDt, 1e-4f);
  float most = 0.0f;
  // In 60 s at 15 units per second a boat covers 900 units. The largest distance from the middle
  // staying within riverReach, plus 1 for the last step of 0.3, shows that it is brought back.
  for (int f = 0; f < 60 * 50; ++f) {  // an hour would be the same: the boat stays on its river
    Frames(1);
    most = std::max(most, std::fabs(boat->transform().localPosition().z));
  }
  EXPECT_LT(most, b->riverReach + 1.0f);
  EXPECT_FLOAT_EQ(boat->transform().localPosition().x, -90.0f);
}

TEST_F(RoadThemesTest, ThePushVolumeMovesItsButtonsStepItAndATrafficCarIsPushed) {
  GameObject* o = engine->CreateObject("TriggerScript");
  TriggerScript* ts = o->AddComponent<TriggerScript>();
  ts->speed = 3.0f;
  Frames(10);
  EXPECT_NEAR(o->transform().position().z, 3.0f * 10 * kDt, 1e-4f);
  ts->OnClickLeft();
  // A click on the left adds 2 to x and one on the right takes 2 away, so one left and two right
  // end at -2.
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2.0f);
  ts->OnClickRight();
  ts->OnClickRight();
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, -2.0f);

  // The volume stands still from here on, so the car put at its position stays inside it.
  ts->speed = 0.0f;
  o->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* car = engine->CreateObject("traffic car");
  car->tag = "TrafficCar";
  // The car starts 20 units away and is moved in two frames later, so that it enters the volume
  // instead of being created inside it.
  car->transform().setPosition(o->transform().position() + glm::vec3(0.0f, 0.0f, 20.0f));
  car->AddComponent<BoxCollider>()->size = {1, 1, 1};
  Rigidbody* body = car->AddComponent<Rigidbody>();
  body->useGravity = false;
  Frames(2);
  car->transform().setPosition(o->transform().position());
  Frames(2);
  EXPECT_TRUE(log::contains("work"));
  // An acceleration of 6000 adds 120 to the velocity in 0.02 s, so a single step of pushing
  // already passes 50.
  EXPECT_GT(body->velocity.z, 50.0f) << "6000 units/s² along world +z";
}

}  // namespace
}  // namespace rk::testing
