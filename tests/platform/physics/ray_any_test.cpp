#include "platform/physics/ray_any.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/game_object.h"

namespace rk::testing {
namespace {

constexpr int kTraffic = 8;
constexpr int kTrafficMask = 1 << kTraffic;
constexpr float kLane = 2.68f;

// A road of vehicles 4 long, 1.8 wide, 1.5 high, facing -x; the look-ahead starts 0.5 above a vehicle's
// origin and reaches 15 along -x, as traffic looks ahead.
class RaycastAnyTest : public PhysicsTest {
 protected:
  GameObject* Vehicle(const std::string& name, float x, float z, int layer = kTraffic) {
    GameObject* o = Box(name, {x, 0.75f, z}, {4.0f, 1.5f, 1.8f}, false, layer);
    return o;
  }
  static glm::vec3 Eye(const GameObject* o) { return o->transform().position() + glm::vec3(0, 0.5f, 0); }
  bool Closest(const GameObject* from, float length = 15.0f, int mask = kTrafficMask) {
    return Physics::Raycast(Eye(from), {-1, 0, 0}, length, mask);
  }
  bool Any(const GameObject* from, RayHint* hint = nullptr, float length = 15.0f, int mask = kTrafficMask) {
    return RaycastAny(Eye(from), {-1, 0, 0}, length, mask, hint);
  }
};

// The lane situations a vehicle meets: both rays give the same answer, with or without a hint, cast once
// and again from a hint left by the first cast.
TEST_F(RaycastAnyTest, AgreesWithTheClosestHitRayInLaneSituations) {
  struct Case {
    const char* situation;
    std::vector<std::pair<float, float>> others;  // x, z of the other vehicles
    bool expected;
  };
  const Case cases[] = {
      {"none ahead", {}, false},
      {"one ahead", {{-10, 0}}, true},
      {"several ahead", {{-6, 0}, {-11, 0}, {-14, 0}}, true},
      {"one just beyond reach", {{-19.2f, 0}}, false},
      {"one whose back is at the reach", {{-17.0f, 0}}, true},
      {"one behind", {{8, 0}}, false},
      {"one in the next lane", {{-8, kLane}}, false},
      {"one changing lanes, partly across", {{-8, 0.8f}}, true},
      {"one changing lanes, just clear", {{-8, 0.91f}}, false},
      {"one overlapping this one", {{-3, 0}}, true},
      {"behind and in the next lanes only", {{6, 0}, {-5, -kLane}, {-5, kLane}}, false},
  };
  for (const Case& c : cases) {
    TearDown();  // each situation on a road of its own
    SetUp();
    GameObject* self = Vehicle("self", 0, 0);
    for (const auto& [x, z] : c.others) Vehicle("other", x, z);
    Step();
    RayHint hint;
    EXPECT_EQ(Closest(self), c.expected) << c.situation;
    EXPECT_EQ(Any(self), c.expected) << c.situation;
    EXPECT_EQ(Any(self, &hint), c.expected) << c.situation;
    EXPECT_EQ(Any(self, &hint), c.expected) << c.situation << ", from the hint";
  }
}

TEST_F(RaycastAnyTest, SeesTheSameLayersAndTriggersAsTheClosestHitRay) {
  GameObject* self = Vehicle("self", 0, 0);
  Vehicle("scenery", -6, 0, 0);
  GameObject* gate = Box("gate", {-9, 1.0f, 0}, glm::vec3(2.0f), true, kTraffic);
  Step();
  for (const int mask : {kTrafficMask, 1, Physics::AllLayers, 1 << 5, 0}) {
    EXPECT_EQ(Any(self, nullptr, 15, mask), Closest(self, 15, mask)) << "mask " << mask;
  }
  Physics::setQueriesHitTriggers(false);
  EXPECT_FALSE(Closest(self));
  EXPECT_FALSE(Any(self));
  gate->SetActive(false);
  Physics::setQueriesHitTriggers(true);
  EXPECT_FALSE(Any(self));
}

// A hint names the collider met last; once that one is gone from the ray, the walk decides again, and the
// answer follows the road as the closest-hit ray's does.
TEST_F(RaycastAnyTest, AHintThatNoLongerMeetsTheRayDoesNotDecide) {
  GameObject* self = Vehicle("self", 0, 0);
  GameObject* ahead = Vehicle("ahead", -8, 0);
  GameObject* farther = Vehicle("farther", -13, 0);
  Step();
  RayHint hint;
  ASSERT_TRUE(Any(self, &hint));
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the hinted one switched off", [&] { ahead->SetActive(false); }},
      {"the other one moved to the next lane",
       [&] {
         farther->transform().setPosition({-13, 0.75f, kLane});
       }},
      {"the first one back, then its collider disabled",
       [&] {
         ahead->SetActive(true);
         ahead->GetComponent<BoxCollider>()->setEnabled(false);
       }},
      {"the collider on again, moved behind",
       [&] {
         ahead->GetComponent<BoxCollider>()->setEnabled(true);
         ahead->transform().setPosition({9, 0.75f, 0});
       }},
      {"one moved into the lane ahead",
       [&] {
         farther->transform().setPosition({-12, 0.75f, 0});
       }},
      {"that one destroyed", [&] { engine->Destroy(farther); }},
  };
  for (const Change& c : changes) {
    c.apply();
    Step();
    EXPECT_EQ(Any(self, &hint), Closest(self)) << c.what;
    EXPECT_EQ(Any(self, &hint), Closest(self)) << c.what << ", again";
  }
  EXPECT_FALSE(Closest(self)) << "the road ends empty";
}

// Scattered, turned and moving shapes, rays in every direction and of every length, with either
// broadphase: the any-hit ray answers as the closest-hit ray does, hint or not.
class RaycastAnyScatterTest : public PhysicsTest, public ::testing::WithParamInterface<Broadphase> {};

TEST_P(RaycastAnyScatterTest, AnswersAsTheClosestHitRay) {
  UseBroadphase(GetParam());
  ScatterRandom next(777u);
  const std::vector<GameObject*> shapes =
      Scatter(250, next, [](int i, GameObject* o) { o->layer = i % 3 == 0 ? 0 : kTraffic; });
  Step();
  std::vector<RayHint> hints(100);
  std::vector<glm::vec3> origins, dirs;
  std::vector<float> lengths;
  for (size_t r = 0; r < hints.size(); ++r) {
    origins.emplace_back(next(-70, 70), next(-3, 3), next(-9, 9));
    dirs.emplace_back(next(-1, 1), next(-0.2f, 0.2f), next(-1, 1));
    lengths.push_back(next(1, 40));
  }
  int hits = 0, misses = 0;
  for (int round = 0; round < 6; ++round) {
    for (size_t r = 0; r < hints.size(); ++r) {
      const int mask = r % 2 ? kTrafficMask : Physics::AllLayers;
      const bool closest = Physics::Raycast(origins[r], dirs[r], lengths[r], mask);
      ASSERT_EQ(RaycastAny(origins[r], dirs[r], lengths[r], mask), closest)
          << "round " << round << " ray " << r;
      ASSERT_EQ(RaycastAny(origins[r], dirs[r], lengths[r], mask, &hints[r]), closest)
          << "round " << round << " ray " << r << " with its hint";
      (closest ? hits : misses) += 1;
      origins[r] += glm::vec3(next(-1, 1), 0, next(-0.5f, 0.5f));  // the caster moves on a little
    }
    for (size_t i = 0; i < shapes.size(); i += 3)
      shapes[i]->transform().setPosition(shapes[i]->transform().position() + glm::vec3(next(-3, 3), 0, 0));
    for (size_t i = 1; i < shapes.size(); i += 11) shapes[i]->SetActive(round % 2 == 0);
    Step();
  }
  EXPECT_GT(hits, 100) << "too few rays met anything to tell";
  EXPECT_GT(misses, 100) << "too few rays met nothing to tell";
}

INSTANTIATE_TEST_SUITE_P(Broadphases, RaycastAnyScatterTest,
                         ::testing::Values(Broadphase::AxisSweep, Broadphase::Dbvt), BroadphaseName);

}  // namespace
}  // namespace rk::testing
