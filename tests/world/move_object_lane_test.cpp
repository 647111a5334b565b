/*
 * Exercises the lane changes of a traffic vehicle: the sideways move with its blinking lights, the
 * random wait before it, and the conditions that forbid it. Each test gets a vehicle whose own
 * random start has been cancelled, then either sets nextPos and calls SwitchLine, lets OtherLine
 * choose side and moment, or asks canSwitchLine alone. A non-zero movespeed is the sign that a
 * change is under way, and zero that the vehicle keeps its lane. The waits depend on the static
 * ScrollTexture::scrollSpeed, so the tests that time them set it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world_fixture.h"

namespace rk::testing {
namespace {

class LaneChangeTest : public WorldTest {
 protected:
  // A vehicle that may change lanes, with its start step run and its own chance of a lane change taken
  // away, so that each test starts the lane changes it looks at.
  MoveObject* Vehicle(float z, bool lights = false) {
    MoveObject* m = Loose("vehicle", {-50.0f, 0.0f, z}, [this](MoveObject& m) {
      m.switchLine = true;
      m.carSpawner = spawner;
    });
    // The lights are children that must exist before StartStep runs, as the tests read them
    // afterwards through lightLeft and lightRight.
    if (lights) {
      engine->CreateObject("light left", &m->transform());
      engine->CreateObject("light right", &m->transform());
    }
    m->StartStep();
    // This has to follow StartStep, because that call may itself begin the wait for a lane change;
    // stopping first would leave such a wait running.
    m->StopAllCoroutines();
    return m;
  }
  MoveObject* LitVehicle(float z) { return Vehicle(z, true); }
};

TEST_F(LaneChangeTest, ALaneChangeCrosses268At2PerSecondAndBlinksThatSideEveryQuarterSecond) {
  ScrollTexture::scrollSpeed = 0.0f;
  MoveObject* m = LitVehicle(0.0f);
  Frames(1);
  // nextPos is the absolute z to reach, not a distance, and is set before SwitchLine; the flag
  // picks the direction and the light, true being towards +z.
  m->nextPos = 2.68f;
  m->SwitchLine(true);
  GameObject* right = m->lightRight.get();
  GameObject* left = m->lightLeft.get();
  ASSERT_TRUE(right && left);
  EXPECT_FALSE(right->activeSelf());
  std::vector<int> toggles;  // frame numbers at which the right light changed
  bool was = right->activeSelf();
  int frames = 0;
  // The limit of 200 frames ends the loop if the vehicle never arrives; 2.68 at 2 per second takes
  // 1.34 s, or 67 frames of 0.02 s.
  while (m->movespeed != 0.0f && frames < 200) {
    Frames(1);
    ++frames;
    if (right->activeSelf() != was) {
      toggles.push_back(frames);
      was = right->activeSelf();
    }
    EXPECT_FALSE(left->activeSelf());
  }
  EXPECT_NEAR(frames, 67, 1) << "2.68 at 2 per second, stopping in the first frame at or past the target";
  EXPECT_FLOAT_EQ(m->transform().position().z, 2.68f);
  // With 13 frames between changes they fall at about 13, 26, 39, 52 and 65, so a crossing of 67
  // frames holds at least four.
  ASSERT_GE(toggles.size(), 4u);
  EXPECT_EQ(toggles[0], 13) << "on in the first frame 0.25 s after the start";
  EXPECT_EQ(toggles[1] - toggles[0], 13);
  EXPECT_FALSE(right->activeSelf()) << "both lights off on arrival";
  Run(1.0f);
  EXPECT_FALSE(right->activeSelf()) << "the blinker stopped";
  EXPECT_FLOAT_EQ(m->transform().position().z, 2.68f);
}

TEST_F(LaneChangeTest, ANewLaneChangeReplacesTheOldOneAndItsBlinker) {
  MoveObject* m = LitVehicle(0.0f);
  Frames(1);
  m->nextPos = 2.68f;
  m->SwitchLine(true);
  Run(0.3f);
  ASSERT_TRUE(m->lightRight->activeSelf());
  // After 0.3 s the vehicle stands near z 0.6, so the new target is near -2.08, one lane's width
  // from where it is now.
  m->nextPos = m->transform().position().z - 2.68f;
  m->SwitchLine(false);
  EXPECT_FALSE(m->lightRight->activeSelf());
  Run(2.0f);
  EXPECT_FALSE(m->lightRight->activeSelf());
  EXPECT_EQ(m->movespeed, 0.0f);
}

TEST_F(LaneChangeTest, OtherLineStartsOneAfterItsWaitWithinTheRoad) {
  ScrollTexture::scrollSpeed = 7.0f;
  for (int i = 0; i < 8; ++i) {
    MoveObject* m = Vehicle(0.0f);
    Frames(1);
    m->OtherLine();
    // At run speed 7 the shortest wait is 0.2 x 10 / 7, about 0.286 s, and this stops 0.05 s
    // before it. The next run ends 0.05 s after the longest wait, 0.5 x 10 / 7 or 0.714 s, while a
    // change begun at the earliest moment still needs 1.34 s to finish.
    Run(0.2f * 10.0f / 7.0f - 0.05f);
    EXPECT_EQ(m->movespeed, 0.0f) << "not before 0.2 x 10 / run speed";
    Run(0.3f * 10.0f / 7.0f + 0.1f);
    ASSERT_NE(m->movespeed, 0.0f);
    EXPECT_FLOAT_EQ(std::abs(m->nextPos), 2.68f);
    EXPECT_EQ(m->nextPos > 0.0f, m->movespeed > 0.0f);
    engine->Destroy(&m->gameObject());
    Frames(1);
  }
}

TEST_F(LaneChangeTest, NoLaneChangeStartsAtFiveOrBeyondNorWhenOncoming) {
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* outer = Vehicle(5.0f);
  MoveObject* inner = Vehicle(-5.0f);
  MoveObject* oncoming = Vehicle(0.0f);
  Frames(1);
  oncoming->sameDirection = false;
  for (MoveObject* m : {outer, inner, oncoming}) m->OtherLine();
  Run(1.0f);
  for (MoveObject* m : {outer, inner, oncoming}) EXPECT_EQ(m->movespeed, 0.0f);
}

TEST_F(LaneChangeTest, OneStartInThreeBringsALaneChange) {
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* m = Vehicle(0.0f);
  Frames(1);
  int changes = 0;
  for (int i = 0; i < 300; ++i) {
    // A change in the previous round may have carried the vehicle sideways, so each round starts
    // again from the centre lane.
    m->transform().setPosition({-50.0f, 0.0f, 0.0f});
    m->StartStep();
    Run(0.8f);
    if (m->movespeed != 0.0f) ++changes;
    m->gameObject().SetActive(false);  // stops what the start step began
    m->gameObject().SetActive(true);
  }
  // One in three of 300 rounds gives 100 on average with a standard deviation of about 8, so these
  // bounds leave more than three deviations on either side.
  EXPECT_GT(changes, 70);
  EXPECT_LT(changes, 130);
}

struct ClearanceCase {
  const char* what;
  bool left_same, right_same;
  float z;
  int leftRight;
  bool expected;
};

// Side 0 is towards -z and side 1 towards +z. A move from z 2.68 or -2.68 to the centre is refused
// when the two halves of the road run in different directions; other moves in the table are
// allowed.
TEST_F(LaneChangeTest, SideClearanceOnOneAndTwoWayRoads) {
  const ClearanceCase cases[] = {
      {"two-way, z 2.68, towards the centre", false, true, 2.68f, 0, false},
      {"two-way, z 2.68, outwards", false, true, 2.68f, 1, true},
      {"two-way, z -2.68, towards the centre", false, true, -2.68f, 1, false},
      {"two-way, z -2.68, outwards", false, true, -2.68f, 0, true},
      {"two-way the other way round", true, false, 2.68f, 0, false},
      {"two-way, centre lane", false, true, 0.0f, 1, true},
      {"two-way, outer lane", false, true, 5.36f, 0, true},
      {"one-way both sides", true, true, 2.68f, 0, true},
      {"oncoming both sides", false, false, -2.68f, 1, true},
      {"any other side value", false, true, 2.68f, 2, true},
  };
  for (const ClearanceCase& c : cases) {
    spawner->leftSameDirection = c.left_same;
    spawner->rightSameDirection = c.right_same;
    MoveObject* m = Vehicle(c.z);
    EXPECT_EQ(m->canSwitchLine(c.leftRight), c.expected) << c.what;
    // No frame runs between the cases, so the vehicle must go at once or it would still stand
    // there when the next one is asked.
    engine->DestroyImmediate(&m->gameObject());
  }
}

TEST_F(LaneChangeTest, AnythingBesideTheVehicleWithinSixUnitsBlocksThatSide) {
  struct Blocker {
    glm::vec3 at;
    bool blocks_right;
  };
  const Blocker blockers[] = {
      {{-50.0f, 0.0f, 4.0f}, true},   // right beside
      {{-56.0f, 0.0f, 4.0f}, true},   // beside the front ray (x - L)
      {{-44.0f, 0.0f, 4.0f}, true},   // beside the rear ray (x + L)
      {{-50.0f, 0.0f, 7.5f}, false},  // beyond the 6-unit rays (box edge at 6.5)
      {{-62.0f, 0.0f, 4.0f}, false},  // ahead of every ray
  };
  MoveObject* m = Vehicle(0.0f);
  for (const Blocker& b : blockers) {
    GameObject* o = nullptr;
    {
      Engine::BuildScope scope(*engine);
      o = engine->CreateObject("blocker");
      o->transform().setPosition(b.at);
      // The box reaches 1 unit to each side in z, so a blocker at z 4 begins at 3, within the
      // 6-unit rays, and one at 7.5 begins at 6.5.
      o->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 2.0f};
    }
    EXPECT_EQ(m->canSwitchLine(1), !b.blocks_right) << b.at.x << " " << b.at.z;
    EXPECT_TRUE(m->canSwitchLine(0));
    engine->DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace rk::testing
