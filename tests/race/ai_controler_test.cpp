// AIControler: the sideways push onto a lane marker after its ray meets traffic.
#include "race/ai_controler.h"

#include <cmath>

#include "race_fixture.h"

namespace rk::testing {
namespace {

class AiControlerTest : public RaceTest {
 protected:
  AIControler* MakePushed(float z) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("pushed");
    o->transform().setPosition({2.0f, 0.0f, z});
    AIControler* c = o->AddComponent<AIControler>();
    c->Raylength = 6;
    c->LayerToAnimate = layers::Mask(layers::kTraffic);
    return c;
  }
};

TEST_F(AiControlerTest, AHitPushesTowardsTheLaneMarkerOfItsBandWhileTheRayMeetsTraffic) {
  StartWorld();
  struct Case {
    float z, marker;  // markers 1, 2, 3: z -2.68, 0, 2.68
  };
  for (const Case c :
       {Case{4.5f, 2.68f}, Case{1.5f, 0.0f}, Case{-1.5f, 0.0f}, Case{-4.5f, -2.68f}, Case{0.3f, 2.68f}}) {
    SCOPED_TRACE(c.z);
    AIControler* pushed = MakePushed(c.z);
    GameObject* wall = Traffic("bus(Clone)", {-2.0f, 0.0f, c.z});
    wall->GetComponent<BoxCollider>()->size = {2.0f, 1.5f, 12.0f};
    Frames(1);
    EXPECT_TRUE(wall->GetComponent<MoveObject>()->Iscollide);
    EXPECT_TRUE(pushed->IsVibrate);
    EXPECT_TRUE(pushed->Iscollision);
    EXPECT_EQ(pushed->Ismovecent, c.z > -0.75f && c.z < 0.75f);
    // 20 x the remaining distance a second: after a frame of 0.02 s, 40 % of the way.
    const float d0 = std::fabs(c.z - c.marker);
    EXPECT_NEAR(std::fabs(pushed->transform().position().z - c.marker), 0.6f * d0, 0.01f);
    // The traffic gone, the ray meets nothing and the push waits for the next hit.
    engine->Destroy(wall);
    Frames(1);
    const float held = pushed->transform().position().z;
    Frames(5);
    EXPECT_FLOAT_EQ(pushed->transform().position().z, held);
    EXPECT_TRUE(pushed->Iscollision);
    engine->Destroy(&pushed->gameObject());
    Frames(1);
  }
}

// A push that waited (the traffic left its ray) and resumes after a dodge carried the vehicle past its
// marker still heads for the marker: the game's fixed sign would push it off the road.
TEST_F(AiControlerTest, AResumedPushHeadsForItsMarkerAndStaysOnTheRoad) {
  StartWorld();
  struct Case {
    float hit_z, moved_to, marker;
  };
  for (const Case c : {Case{0.3f, 5.36f, 2.68f}, Case{1.5f, -2.68f, 0.0f}, Case{-4.5f, -1.0f, 0.0f}}) {
    SCOPED_TRACE(c.hit_z);
    AIControler* pushed = MakePushed(c.hit_z);
    GameObject* car = Traffic("saloon(Clone)", {-2.0f, 0.0f, c.hit_z});
    Frames(1);
    ASSERT_TRUE(pushed->Iscollision);
    engine->Destroy(car);
    Frames(1);
    pushed->transform().setPosition({2.0f, 0.0f, c.moved_to});
    // Traffic ahead again: the push resumes, at long frames too.
    GameObject* wall = Traffic("bus(Clone)", {-2.0f, 0.0f, 0.0f});
    wall->GetComponent<BoxCollider>()->size = {2.0f, 1.5f, 12.0f};
    const float before = std::fabs(c.moved_to - c.marker);
    engine->Frame(1.0f / 30.0f);
    const float z = pushed->transform().position().z;
    EXPECT_LT(std::fabs(z - c.marker), before);
    EXPECT_LE(std::fabs(z), 5.36f);
    engine->Destroy(wall);
    engine->Destroy(&pushed->gameObject());
    Frames(1);
  }
}

TEST_F(AiControlerTest, TheNearestMarkerIsFollowedUntilTheFirstHit) {
  AIControler* pushed = MakePushed(2.0f);
  Frames(1);
  ASSERT_TRUE(pushed->closest);
  EXPECT_FLOAT_EQ(pushed->closest->transform().position().z, 2.68f);
  EXPECT_NEAR(pushed->minDistance, 0.68f, 1e-4f);
  pushed->transform().setPosition({2.0f, 0.0f, -5.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(pushed->closest->transform().position().z, -5.36f);
}

TEST_F(AiControlerTest, WhileBoostingTrafficIsLeftAlone) {
  AIControler* pushed = MakePushed(1.5f);
  pushed->isboost = true;
  GameObject* car = Traffic("saloon(Clone)", {-2.0f, 0.0f, 1.5f});
  Frames(3);
  EXPECT_FALSE(car->GetComponent<MoveObject>()->Iscollide);
  EXPECT_FALSE(pushed->Iscollision);
  EXPECT_FLOAT_EQ(pushed->transform().position().z, 1.5f);
}

}  // namespace
}  // namespace rk::testing
