/*
 * Puts CarSpawner through a WorldTest scene: where a vehicle is placed, how its side of the road
 * decides its direction and speed, and how the wave loop paces the placing. The direct tests give
 * the pool a kind, run a frame, call SpawnNewCar and then look up the placed copy among the
 * engine's objects. Parking a copy with Adtostorage lets the next spawn use it again. The loop
 * tests add a fixture that moves the points far ahead and counts what is out.
 * ScrollTexture::scrollSpeed is shared static state that both the movers and the spacing depend
 * on, so tests that rely on it set it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class CarSpawnerTest : public WorldTest {
 protected:
  // The copy placed by the last SpawnNewCar: the only active copy of a one-kind pool with no other use.
  MoveObject* Spawned() {
    std::vector<MoveObject*> all;
    engine->FindObjectsOfType(all);
    MoveObject* last = nullptr;
    // The position match is exact, so this has to be called before a frame moves the copy. A
    // pickup takes its height from the container and may not match lastSpawnPos, which is why
    // Collectable also counts. Null when nothing fits.
    for (MoveObject* m : all)
      if (m->transform().position() == spawner->lastSpawnPos || m->Collectable) last = m;
    return last;
  }
};

TEST_F(CarSpawnerTest, IsTheSceneWideInstance) { EXPECT_EQ(CarSpawner::instance, spawner); }

TEST_F(CarSpawnerTest, TwoSpawnsInARowNeverShareASpawnPoint) {
  pool->AddKind(Car(), 4);
  Frames(1);
  int used[5] = {0, 0, 0, 0, 0};
  glm::vec3 previous = spawner->lastSpawnPos;
  for (int i = 0; i < 300; ++i) {
    spawner->SpawnNewCar();
    ASSERT_NE(spawner->lastSpawnPos, previous) << "spawn " << i;
    previous = spawner->lastSpawnPos;
    // Turns z into a lane index: z = 2.68 gives 1 + 2 = 3 and z = -5.36 gives -2 + 2 = 0. The five
    // points must therefore stay within two lane widths of the centre.
    used[static_cast<int>(std::lround(previous.z / 2.68f)) + 2]++;
    std::vector<MoveObject*> all;
    engine->FindObjectsOfType(all);
    // Parking what is out before the next draw keeps the four copies enough for all 300 spawns.
    for (MoveObject* m : all) m->Adtostorage();
  }
  // An even draw gives each lane about 300 / 5 = 60 spawns, so 30 leaves wide room for chance.
  for (int lane = 0; lane < 5; ++lane) EXPECT_GT(used[lane], 30) << "lane " << lane;
}

TEST_F(CarSpawnerTest, FivePointsInOnePlaceStillSpawnWithoutEndlessRedraws) {
  pool->AddKind(Car());
  // With all the points equal, a draw repeated until the place differs would never end; both calls
  // below have to return.
  spawner->carSpawnPos1 = spawner->carSpawnPos2 = spawner->carSpawnPos3 = spawner->carSpawnPos4 =
      spawner->carSpawnPos5 = {-100.0f, 0.0f, 0.0f};
  Frames(1);
  spawner->SpawnNewCar();
  spawner->SpawnNewCar();
  // The first copy is still out at the second call, so a second one has to be made.
  EXPECT_EQ(pool->madeCount(), 2);
  EXPECT_EQ(spawner->lastSpawnPos, glm::vec3(-100.0f, 0.0f, 0.0f));
}

TEST_F(CarSpawnerTest, OncomingCopiesFaceThePlayerAndTurnBackOnASameDirectionSide) {
  pool->AddKind(Car());
  spawner->leftSameDirection = false;
  // Points 1 and 2 share one place on the left and 3 to 5 one on the right, so the sign of
  // lastSpawnPos.z tells the side, and only the left is oncoming.
  spawner->carSpawnPos1 = spawner->carSpawnPos2 = {-100.0f, 0.0f, -2.68f};
  spawner->carSpawnPos3 = spawner->carSpawnPos4 = spawner->carSpawnPos5 = {-100.0f, 0.0f, 2.68f};
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(1);
  for (int i = 0; i < 6; ++i) {
    spawner->SpawnNewCar();
    MoveObject* m = Spawned();
    ASSERT_NE(m, nullptr);
    // Because one copy serves both sides, a turn left over from an oncoming trip would show up in
    // the checks below.
    ASSERT_EQ(pool->madeCount(), 1) << "the same copy each time";
    const bool left = spawner->lastSpawnPos.z < 0.0f;
    EXPECT_EQ(m->sameDirection, !left);
    // Its own -x is where it drives: towards the player (+x) when oncoming, away (-x) otherwise.
    const glm::vec3 drives = -m->transform().right();
    EXPECT_NEAR(drives.x, left ? 1.0f : -1.0f, 1e-5f);
    const float x0 = m->transform().position().x;
    Frames(1);
    const float dx = m->transform().position().x - x0;
    // With randomSpeed 1 and a 0.02 s frame, an oncoming copy moves 3.5 x 7 x 0.02 = 0.49 units
    // and one going the player's way 0.14.
    const float factor = left ? 3.5f : 1.0f;
    EXPECT_NEAR(dx, factor * m->randomSpeed * 7.0f * kDt, 1e-3f) << "oncoming: 3.5 x randomSpeed x run speed";
    m->Adtostorage();
  }
}

TEST_F(CarSpawnerTest, ACentrePointAlwaysGivesTrafficWithThePlayer) {
  pool->AddKind(Car());
  // Both sides are set to oncoming, so only the rule for z = 0 can make the result true.
  spawner->leftSameDirection = spawner->rightSameDirection = false;
  spawner->carSpawnPos1 = spawner->carSpawnPos2 = spawner->carSpawnPos3 = spawner->carSpawnPos4 =
      spawner->carSpawnPos5 = {-100.0f, 0.0f, 0.0f};
  Frames(1);
  spawner->SpawnNewCar();
  EXPECT_TRUE(Spawned()->sameDirection);
}

TEST_F(CarSpawnerTest, APooledPickupTakesTheContainersHeightInEveryLane) {
  pool->AddKind(Car("boost", [](MoveObject& m) { m.Collectable = true; }));
  // The points' own height differs from 2.5, so a copy that simply took its spawn point would fail
  // the height check.
  container->transform().setPosition({0.0f, 2.5f, 0.0f});
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    spawner->SpawnNewCar();
    MoveObject* m = Spawned();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->transform().position().y, 2.5f);
    EXPECT_FLOAT_EQ(m->transform().position().z, spawner->lastSpawnPos.z);
    m->Adtostorage();
  }
}

TEST_F(CarSpawnerTest, AKnockedAwayCopyComesBackWithColliderBodyAndFreshSpeed) {
  pool->AddKind(Car());
  Frames(1);
  spawner->SpawnNewCar();
  MoveObject* m = Spawned();
  Frames(1);
  // Well above the 3.0 allowed at the end, so the last check passes only if the speed is drawn
  // again on reuse.
  m->randomSpeed = 50.0f;
  m->Move();
  EXPECT_FALSE(m->colider->enabled());
  Run(30.0f);  // the flight (about 122 units at 5 per second) ends and parks the copy
  ASSERT_FALSE(m->gameObject().activeSelf());
  spawner->SpawnNewCar();
  EXPECT_TRUE(m->gameObject().activeSelf());
  EXPECT_EQ(pool->madeCount(), 1);
  EXPECT_TRUE(m->colider->enabled());
  // The flight moves the body away from its vehicle; reuse must find it back at its resting
  // offset.
  EXPECT_EQ(m->Body->transform().localPosition(), glm::vec3(0.0f, 0.25f, 0.0f));
  EXPECT_LE(m->randomSpeed, 3.0f);
}

TEST_F(CarSpawnerTest, TheSchedulesSetTheirRanges) {
  spawner->truckORtankstate_Traffic();
  EXPECT_EQ(spawner->minCarsPerWave, 80);
  EXPECT_EQ(spawner->maxCarsPerWave, 100);
  EXPECT_FLOAT_EQ(spawner->minCarSpawnWait, 0.1f);
  EXPECT_FLOAT_EQ(spawner->maxCarSpawnWait, 0.5f);
  EXPECT_FLOAT_EQ(spawner->minCarWaveWait, 0.0f);
  EXPECT_FLOAT_EQ(spawner->maxCarWaveWait, 0.0f);
  // Called second on purpose: its ranges have to replace those of the heavier schedule.
  spawner->NormalStattrafic();
  EXPECT_EQ(spawner->minCarsPerWave, 30);
  EXPECT_EQ(spawner->maxCarsPerWave, 50);
  EXPECT_FLOAT_EQ(spawner->minCarSpawnWait, 0.85f);
  EXPECT_FLOAT_EQ(spawner->maxCarSpawnWait, 1.0f);
}

// The spawn loop: count the copies placed over time.
class SpawnLoopTest : public CarSpawnerTest {
 protected:
  // Points and schedule are set before the first frame. Even an oncoming copy at 3.5 x 3 x 7 =
  // 73.5 units a second covers only about 1500 of the 5000 units in 20 s.
  void SetUp() override {
    CarSpawnerTest::SetUp();
    pool->AddKind(Car(), 8);
    // Far ahead, so nothing reaches the removal line while a test runs.
    for (glm::vec3* p : {&spawner->carSpawnPos1, &spawner->carSpawnPos2, &spawner->carSpawnPos3,
                         &spawner->carSpawnPos4, &spawner->carSpawnPos5})
      p->x = -5000.0f;
    spawner->startSpawnWait = 0.5f;
    spawner->NormalStattrafic();
    Frames(1);
  }
  // Parked copies are not found by this search, so 0 means that nothing has been placed.
  int Active() {
    std::vector<MoveObject*> all;
    engine->FindObjectsOfType(all);
    return static_cast<int>(all.size());
  }
};

TEST_F(SpawnLoopTest, AtRunSpeedSevenTheNormalScheduleSpacesVehicles121To143Apart) {
  ScrollTexture::scrollSpeed = 7.0f;  // no lane runner: the speed stays
  spawner->Spawning();
  Run(0.5f);
  EXPECT_EQ(Active(), 0) << "nothing before startSpawnWait";
  Frames(1);  // the first pass: carsPerWave 0, the wave pause (0) lasts one frame, a wave is drawn
  Frames(1);
  for (int i = 0; i < 20; ++i) {
    ASSERT_GE(spawner->carsPerWave, 30);
    ASSERT_LT(spawner->carsPerWave, 50);
    // The drawn wait is scaled by 10 / run speed: 0.85 becomes 1.21 s and 1.0 becomes 1.43 s at
    // speed 7.
    EXPECT_GE(spawner->carSpawnWait, 0.85f * 10.0f / 7.0f - 1e-4f);
    EXPECT_LE(spawner->carSpawnWait, 1.0f * 10.0f / 7.0f + 1e-4f);
    Run(1.0f);
  }
  // At the longest wait 20 s holds 14 spawns, the first included; at the shortest about 17, so a
  // wave of at least 30 does not end here.
  EXPECT_GE(Active(), 14);
}

TEST_F(SpawnLoopTest, AtRunSpeedZeroTheSpacingIsBoundedAndSpawningGoesOn) {
  ScrollTexture::scrollSpeed = 0.0f;
  spawner->startSpawnWait = 0.0f;
  // A count set beforehand makes the first pass start placing at once instead of drawing a wave.
  spawner->carsPerWave = 3;
  spawner->Spawning();
  Frames(1);
  EXPECT_TRUE(std::isfinite(spawner->carSpawnWait));
  // kMinWaitRunSpeed takes the place of a run speed of 0 as the divisor, which keeps the wait
  // finite.
  EXPECT_LE(spawner->carSpawnWait, 1.0f * 10.0f / kMinWaitRunSpeed);
  EXPECT_GE(spawner->carSpawnWait, 0.85f * 10.0f / kMinWaitRunSpeed);
  // The first spawn comes at once, so two of the longest waits and a spare second are enough for
  // the other two.
  Run(2.0f * 10.0f / kMinWaitRunSpeed + 1.0f);
  EXPECT_EQ(Active(), 3) << "three spawns, none of them moved off at speed 0";
}

TEST_F(SpawnLoopTest, StartingTwiceRunsOneLoop) {
  ScrollTexture::scrollSpeed = 7.0f;
  spawner->startSpawnWait = 0.0f;
  spawner->carsPerWave = 2;
  spawner->Spawning();
  spawner->Startspawn();
  EXPECT_TRUE(spawner->spawning());
  Frames(1);
  // Both calls start the same loop; a second one running beside it would have placed two copies in
  // this frame.
  EXPECT_EQ(Active(), 1);
}

TEST_F(SpawnLoopTest, AnEmptyTrafficListPlacesNothing) {
  pool->cars.clear();
  spawner->SpawnNewCar();
  EXPECT_EQ(Active(), 0);
  // No spawn point is at the origin, so the zero shows that no point was recorded either.
  EXPECT_EQ(spawner->lastSpawnPos, glm::vec3(0.0f));
}

TEST_F(SpawnLoopTest, RegisteredByTheirGameNames) {
  const TypeInfo* t = Registry::Find("CarSpawner");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"instance", "leftSameDirection", "carSpawnPos5", "carsPerWave", "candidates", "Cam"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* op :
       {"Spawning", "Startspawn", "SpawnNewCar", "truckORtankstate_Traffic", "NormalStattrafic"})
    EXPECT_NE(t->FindOperation(op), nullptr) << op;
  // The call by name must reach the real method: SetUp left the minimum at 30, and it becomes 80.
  EXPECT_TRUE(Registry::Call(*spawner, "truckORtankstate_Traffic").ok);
  EXPECT_EQ(spawner->minCarsPerWave, 80);
}

}  // namespace
}  // namespace rk::testing
