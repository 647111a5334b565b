// The opponent's dodges: the skipped fifth, the side clearance, the lanes it may aim at, one dodge at a
// time, and the bounded wait before a dodge.
#include <cmath>

#include "race_fixture.h"

namespace rk::testing {
namespace {

class AiDodgeTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    // Held in place along x: only the lane changes move it.
    StartWorldWithoutRay(/*racing=*/false);
  }
  // Seconds until the dodge's lane change starts (or `limit` when it does not).
  float UntilChangeStarts(float limit) {
    float t = 0.0f;
    while (ai->movespeed == 0.0f && t < limit) {
      Frames(1);
      t += kRaceDt;
    }
    return t;
  }
  void FinishDodge() {
    for (int i = 0; i < 1000 && ai->dodging(); ++i) Frames(1);
  }
  static bool IsLane(float z) {
    for (float lane : kLanes)
      if (std::fabs(lane - z) < 1e-4f) return true;
    return false;
  }
};

TEST_F(AiDodgeTest, EveryFifthLookAheadDodgeIsSkippedAndTheCountStartsAgain) {
  const bool expected[] = {true, true, true, true, false, true, true};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    Place(2.0f, 0.0f);
    ai->line(false);
    EXPECT_EQ(ai->dodging(), expected[i]);
    FinishDodge();
  }
  EXPECT_EQ(ai->decision, 3);
}

TEST_F(AiDodgeTest, TheLookAheadStartsADodgeOnlyForTrafficAndClearsChangeline) {
  ai->israycast = true;
  Traffic("lorry(Clone)", {-12.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_TRUE(ai->dodging());
  EXPECT_FALSE(ai->changeline);
  FinishDodge();
  EXPECT_TRUE(ai->changeline);
  EXPECT_TRUE(IsLane(Z()));
  EXPECT_NE(Z(), 0.0f);
}

TEST_F(AiDodgeTest, ADodgeNeverLeavesTheFiveLanesAndAlwaysEndsOnAMarker) {
  // From each lane, and from beyond the outer lanes, over seeds that draw both sides.
  for (const float start : {-7.0f, -5.36f, -2.68f, 0.0f, 2.68f, 5.36f, 7.0f, 1.0f, -4.0f}) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::to_string(start) + " seed " + std::to_string(seed));
      Random::Seed(seed);
      Place(2.0f, start);
      ai->line(true);
      FinishDodge();
      EXPECT_TRUE(IsLane(Z())) << Z();
      EXPECT_LE(std::fabs(Z()), 5.36f + 1e-4f);
      EXPECT_GT(std::fabs(Z() - start), 1.0f);
    }
  }
}

TEST_F(AiDodgeTest, AContactDuringALaneChangeDoesNotRetargetIt) {
  Place(2.0f, 0.0f);
  ai->line(true);
  ASSERT_LT(UntilChangeStarts(6.0f), 6.0f);
  const float target = ai->nextPos;
  Frames(5);
  // The player's contact: changeline cleared, line(true), changeline set again.
  ai->changeline = false;
  ai->line(true);
  ai->changeline = true;
  EXPECT_FLOAT_EQ(ai->nextPos, target);
  FinishDodge();
  EXPECT_FLOAT_EQ(Z(), target);
}

TEST_F(AiDodgeTest, ALaneChangeCoversALaneAtFourUnitsASecond) {
  Place(2.0f, 0.0f);
  ai->line(true);
  UntilChangeStarts(6.0f);
  float t = 0.0f;
  while (ai->movespeed != 0.0f && t < 5.0f) {
    Frames(1);
    t += kRaceDt;
  }
  EXPECT_NEAR(t, 2.68f / 4.0f, 2.0f * kRaceDt);
  EXPECT_FLOAT_EQ(std::fabs(Z()), 2.68f);
}

TEST_F(AiDodgeTest, TheWaitBeforeADodgeIsBoundedAtRunSpeedZero) {
  struct Case {
    float run_speed, longest;  // the wait is 0.2..0.5 x 10 / max(run speed, 1) seconds
  };
  for (const Case c : {Case{0.0f, 5.0f}, Case{7.0f, 5.0f / 7.0f}}) {
    SCOPED_TRACE(c.run_speed);
    ScrollTexture::scrollSpeed = c.run_speed;
    Place(2.0f, 0.0f);
    ai->line(true);
    EXPECT_LE(UntilChangeStarts(60.0f), c.longest + 2.0f * kRaceDt);
    FinishDodge();
  }
}

TEST_F(AiDodgeTest, ABlockedSideTurnsTheDodgeToTheOtherSideUntested) {
  struct Case {
    int side;
    float blocker_z;
    int taken;
  };
  for (const Case c : {Case{1, 2.68f, 0}, Case{0, -2.68f, 1}}) {
    SCOPED_TRACE(c.side);
    Place(2.0f, 0.0f);
    GameObject* blocker = Traffic("van(Clone)", {2.0f, 0.0f, c.blocker_z});
    Frames(1);
    // Both sides blocked would still answer true: the other side is not tested.
    GameObject* other = Traffic("van(Clone)", {2.0f, 0.0f, -c.blocker_z});
    Frames(1);
    EXPECT_TRUE(ai->canSwitchLine(c.side));
    EXPECT_EQ(ai->leftRight, c.taken);
    engine->Destroy(blocker);
    engine->Destroy(other);
    Frames(1);
  }
}

TEST_F(AiDodgeTest, TheTwoWayRuleKeepsTheInnerLanesFromCrossingTowardsTheCentre) {
  struct Case {
    float z;
    int side;
    bool allowed;
  };
  ai->toway = true;
  for (const Case c : {Case{2.68f, 0, false}, Case{-2.68f, 1, false}, Case{2.68f, 1, true},
                       Case{-2.68f, 0, true}, Case{5.36f, 0, true}, Case{0.0f, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.z) + " side " + std::to_string(c.side));
    Place(2.0f, c.z);
    Frames(1);
    EXPECT_EQ(ai->canSwitchLine(c.side), c.allowed);
  }
  ai->toway = false;
  Place(2.0f, 2.68f);
  Frames(1);
  EXPECT_TRUE(ai->canSwitchLine(0));
}

}  // namespace
}  // namespace rk::testing
