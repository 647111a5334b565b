// The roadside scenery spawner: kinds, sides and headings, the lake, the pause during a theme change and
// the spacing at a run speed of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <map>
#include <string>

#include "world/environment_spawner.h"
#include "world/road_transitions.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

// Every test calls Build once and steps the engine before it judges any placement. After that it
// either calls Spawn or PlaceLake directly, which leaves the timing of the waves out of it, or
// lets the waves run by themselves.
class RoadsideTest : public WorldTest {
 protected:
  ObjectTemplate Scenery(const std::string& name) {
    return {name, [](GameObject& root) {
              MoveObject* m = root.AddComponent<MoveObject>();
              m->car = false;
              m->IsAdtoStorage = true;
            }};
  }
  // Roadside kinds (the lake among them, not first), a "Road manager", and the spawner.
  void Build(int prewarm = 4) {
    // The lake gets one prewarmed copy whatever `prewarm` is. Build() therefore makes 4 * 4 + 1 =
    // 17 copies, while Build(0) starts with the lake alone and the rest are made on demand.
    for (const char* kind : {"tree", "road lake", "house", "boat", "cactus"})
      pool->AddKind(Scenery(kind), std::string(kind) == "road lake" ? 1 : prewarm,
                    ObjectPool::PoolList::RoadSide);
    Engine::BuildScope scope(*engine);
    // The spawner is not handed this pointer. It finds the object by its name, so renaming it here
    // breaks the last test.
    themes = engine->CreateObject("Road manager")->AddComponent<RoadTransitions>();
    s = engine->CreateObject("EnvironmentSpawner")->AddComponent<EnvironmentSpawner>();
    s->objectPool = pool;
    s->spawnPos1 = {-300.0f, 0.0f, -16.0f};
    s->spawnPos2 = {-300.0f, 0.0f, 16.0f};
    // The scatter is a whole number from -6 up to 5, so side 0 lands at z -22 to -11 and side 1 at
    // z 10 to 21.
    s->randomSpawnRange = 6;
  }
  // Copies waiting in the pool keep their names, so only the active flag tells those out on the
  // road.
  int Out(const char* copy_name) {
    int n = 0;
    for (GameObject* o : engine->Named(copy_name))
      if (o->activeSelf()) ++n;
    return n;
  }
  RoadTransitions* themes = nullptr;
  EnvironmentSpawner* s = nullptr;
};

TEST_F(RoadsideTest, EveryRoadsideKindIsDrawnAndTheLakeNeverBySpawn) {
  Build(/*prewarm=*/0);
  Frames(1);
  std::map<std::string, int> seen;
  for (int i = 0; i < 800; ++i) {
    s->Spawn();
    // The new copy is recognised by standing exactly at spawnPos. The lake is searched for too, so
    // that a wrongly drawn lake is counted below instead of stopping the test here.
    GameObject* last = nullptr;
    for (const char* kind :
         {"tree(Clone)", "road lake(Clone)", "house(Clone)", "boat(Clone)", "cactus(Clone)"})
      for (GameObject* o : engine->Named(kind))
        if (o->activeSelf() && o->transform().position() == s->spawnPos) last = o;
    ASSERT_NE(last, nullptr);
    ++seen[last->name];
    // Handing the copy back at once leaves nothing active to be mistaken for the next one.
    pool->addToStorage(last, last->GetComponent<MoveObject>()->poolID);
  }
  EXPECT_EQ(seen.count("road lake(Clone)"), 0u);
  // 800 draws over four kinds give 200 each with a standard deviation of about 12, so a margin of
  // 60 is close to five deviations.
  for (const char* kind : {"tree(Clone)", "house(Clone)", "boat(Clone)", "cactus(Clone)"})
    EXPECT_NEAR(seen[kind], 200, 60) << kind << ": a uniform draw over the four";
  // The pool itself draws every roadside kind, not only the first.
  std::map<std::string, int> drawn;
  for (int i = 0; i < 500; ++i) {
    GameObject* o = pool->PoolObject(pool->roadSideObjects);
    ASSERT_NE(o, nullptr);
    ++drawn[o->name];
    pool->addToStorage(o, o->GetComponent<MoveObject>()->poolID);
  }
  // A name enters the map only when it is drawn, so five entries mean the lake came up here too.
  EXPECT_EQ(drawn.size(), 5u);
  for (const auto& [name, n] : drawn) EXPECT_NEAR(n, 100, 40) << name;
}

TEST_F(RoadsideTest, SidesScatterAndHeadingsFollowTheKind) {
  Build();
  Frames(1);
  bool sides[2] = {false, false};
  for (int i = 0; i < 400; ++i) {
    s->Spawn();
    GameObject* o = nullptr;
    for (const char* kind : {"tree(Clone)", "house(Clone)", "boat(Clone)", "cactus(Clone)"})
      for (GameObject* c : engine->Named(kind))
        if (c->activeSelf()) o = c;
    ASSERT_NE(o, nullptr);
    // randomPos is the chosen side before the scatter, so comparing it exactly with the two spawn
    // positions identifies the side.
    const bool side1 = s->randomPos == s->spawnPos2;
    ASSERT_TRUE(side1 || s->randomPos == s->spawnPos1);
    sides[side1 ? 1 : 0] = true;
    const glm::vec3 p = o->transform().position();
    const float d = p.z - s->randomPos.z;
    EXPECT_GE(d, -6.0f);
    EXPECT_LT(d, 6.0f);
    // Exact comparison works because 16 and the small whole offsets have exact float values.
    EXPECT_EQ(d, std::round(d)) << "an integer scatter";
    // Built facing the road from side 0: its forward is +z unless turned.
    const float facing = glm::degrees(std::acos(std::clamp(o->transform().forward().z, -1.0f, 1.0f)));
    if (o->name == "boat(Clone)") {
      EXPECT_FLOAT_EQ(p.x, s->randomPos.x - 40.0f);
      // acos drops the sign, so a turn of up to 30 degrees either way passes.
      EXPECT_LE(facing, 30.01f) << "a boat keeps its random heading, on either side";
    } else {
      EXPECT_FLOAT_EQ(p.x, s->randomPos.x);
      const bool faces_other_way = side1 && o->name == "house(Clone)";
      // acos is steep near 1 and -1: a rounding error of 6e-8 in the forward z already shows as
      // 0.02 degrees, hence the margin of 0.05.
      EXPECT_NEAR(facing, faces_other_way ? 180.0f : 0.0f, 0.05f)
          << o->name << (side1 ? " side 1" : " side 0");
    }
    pool->addToStorage(o, o->GetComponent<MoveObject>()->poolID);
    // The same copies are drawn again, so a turned house or boat must go back unrotated, or its
    // old heading could leak into a later check.
    o->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  }
  EXPECT_TRUE(sides[0] && sides[1]);
}

TEST_F(RoadsideTest, TheLakeIsPutOutOnlyWhileNoneIsOut) {
  Build();
  Frames(1);
  s->PlaceLake();
  ASSERT_EQ(Out("road lake(Clone)"), 1);
  GameObject* lake = engine->Find("road lake(Clone)");
  EXPECT_EQ(lake->transform().position(), glm::vec3(-60.0f, 0.0f, 0.0f));
  // Moved off its starting x of -60, so that a second placement would show as a jump back.
  lake->transform().setPosition({-20.0f, 0.0f, 0.0f});
  s->PlaceLake();
  EXPECT_EQ(Out("road lake(Clone)"), 1);
  EXPECT_EQ(lake->transform().position().x, -20.0f) << "the lake out stays where it is";
  // Gone behind the rickshaw, it may come again.
  lake->GetComponent<MoveObject>()->Adtostorage();
  s->PlaceLake();
  EXPECT_EQ(Out("road lake(Clone)"), 1);
  EXPECT_EQ(pool->madeCount(), 4 * 4 + 1) << "the same copy came back";
}

TEST_F(RoadsideTest, NothingIsPlacedWhileAThemeChangeMovesInAndWavesGoOnAtRunSpeedZero) {
  Build();
  ScrollTexture::scrollSpeed = 0.0f;  // the run speed before tap-to-play
  // A piece moving in, far out; at run speed 0 it stays there.
  GameObject* incoming = engine->CreateObject("incoming");
  incoming->transform().setPosition({-500.0f, 0.0f, 0.0f});
  themes->newRoadObject = incoming;
  // The flag and the piece are set by hand, which holds the theme change open without running a
  // real one.
  themes->roadTransition = true;
  Run(20.0f);
  ASSERT_TRUE(themes->roadTransition);
  EXPECT_GT(s->objectsPerWave, 0) << "the waves run";
  // All 17 copies are parked, although the line above shows that waves did run.
  EXPECT_EQ(pool->parkedCount(), pool->madeCount()) << "nothing placed while a theme change moves in";
  // The spacing at run speed 0 is bounded (10 / run speed would never end).
  EXPECT_GT(s->spawnWait, 0.0f);
  EXPECT_LE(s->spawnWait, s->maxSpawnWait * 10.0f / kMinWaitRunSpeed);
  themes->roadTransition = false;
  ScrollTexture::scrollSpeed = 7.0f;
  Run(10.0f);
  EXPECT_LT(pool->parkedCount(), pool->madeCount()) << "placing again once the change is in";
  // With an expected value of 0 the margin acts as an upper bound: the longest wait, scaled by 10
  // / 7.
  EXPECT_NEAR(s->spawnWait, 0.0f, s->maxSpawnWait * 10.0f / 7.0f);
  EXPECT_EQ(s->roadTransitionsScript.get(), themes) << "found on the object named \"Road manager\"";
}

}  // namespace
}  // namespace rk::testing
