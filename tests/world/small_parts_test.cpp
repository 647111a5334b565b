/*
 * Checks small world components one at a time: how the run speed grows, the waits derived from it,
 * arc flights and wrecks, and the two poolers that place pickups and a dummy car. The tests set
 * fields directly, then either call a method or step the engine, and read the result from
 * transforms, counters and references. The run speed and the current lane runner are static and
 * shared with the code under test, so each test that depends on them sets them itself. Timed
 * checks count in the fixture's frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/registry.h"
#include "world/arc_flight.h"
#include "world/dummy_pooler.h"
#include "world/pickup_pooler.h"
#include "world/traffic_destroy.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class SmallPartsTest : public WorldTest {};

TEST_F(SmallPartsTest, TheRunSpeedGrowsTowardsHighSpeedWithoutAClampAndNeverFallsByItself) {
  CarControls car;  // only its highSpeed is read
  // The static pointer now refers to a local object, so it must be cleared before the test
  // returns. The checks in between are EXPECTs, which do not leave the function early.
  CarControls::instance = &car;
  car.highSpeed = 2;
  GameObject* road = engine->CreateObject("road");
  // A value other than 0 makes the reset on enabling visible.
  ScrollTexture::scrollSpeed = 5.0f;
  road->AddComponent<ScrollTexture>();
  EXPECT_EQ(ScrollTexture::scrollSpeed, 0.0f) << "enabled at scene start: 0";
  Frames(1);
  // The 2 here is the growth per second, not highSpeed, which merely has the same value: 2 * 0.02
  // = 0.04.
  EXPECT_NEAR(ScrollTexture::scrollSpeed, 2.0f * kDt, 1e-6f);
  Frames(60, 0.03f);  // steps of 0.06 from 0.04: the 33rd reaches 2.02
  EXPECT_LT(ScrollTexture::scrollSpeed, 2.0f + 2.0f * 0.03f)
      << "the last step passes highSpeed by less than one";
  EXPECT_GT(ScrollTexture::scrollSpeed, 2.0f) << "no clamp at highSpeed";
  const float top = ScrollTexture::scrollSpeed;
  car.highSpeed = 1;
  Frames(10);
  EXPECT_EQ(ScrollTexture::scrollSpeed, top) << "this rule never lowers it";
  car.highSpeed = 7;
  Run(2.0f);
  // The growth stays at 2 per second although highSpeed is now 7: 100 frames of 0.04 add 4, taking
  // 2.02 to about 6.02. highSpeed only decides whether a step is added.
  EXPECT_NEAR(ScrollTexture::scrollSpeed, top + 4.0f, 3.0f * kDt);
  CarControls::instance = nullptr;
  const float now = ScrollTexture::scrollSpeed;
  Frames(10);
  // The speed is still below 7 here, so it is the missing lane runner that stops the growth.
  EXPECT_EQ(ScrollTexture::scrollSpeed, now) << "no lane runner, no growth";
}

TEST_F(SmallPartsTest, WaitsOfTenOverTheRunSpeedAreBoundedAtLowSpeeds) {
  struct Case {
    float speed;
    float factor;
    float expected;
  };
  // The expected wait is 10 * factor / speed, with any speed below 1 counted as 1. So 7 with 0.85
  // gives 8.5 / 7, while 0.5 gives 10 and not 20. The 1e-30 case shows that testing for exactly 0
  // would not be enough, since 5 / 1e-30 is still finite.
  const Case cases[] = {{7.0f, 1.0f, 10.0f / 7.0f}, {7.0f, 0.85f, 8.5f / 7.0f}, {2.0f, 0.5f, 2.5f},
                        {1.0f, 1.0f, 10.0f},        {0.5f, 1.0f, 10.0f},        {0.0f, 1.0f, 10.0f},
                        {0.0f, 0.1f, 1.0f},         {-3.0f, 1.0f, 10.0f},       {1e-30f, 0.5f, 5.0f}};
  for (const Case& c : cases) {
    ScrollTexture::scrollSpeed = c.speed;
    const float w = RunSpeedWait(c.factor);
    EXPECT_TRUE(std::isfinite(w)) << c.speed;
    EXPECT_NEAR(w, c.expected, 1e-5f) << c.speed;
  }
}

TEST_F(SmallPartsTest, AWreckFliesFromItsStartToTheTargetAndIsDestroyed) {
  GameObject* target = engine->CreateObject("wreck target");
  target->transform().setPosition({0.0f, 0.0f, 50.0f});
  GameObject* wreck = nullptr;
  {
    Engine::BuildScope scope(*engine);
    wreck = engine->CreateObject("wreck");
    auto* d = wreck->AddComponent<TrafficDestroy>();
    // Set while the build scope is open, so the wreck has its target before the first frame. The
    // next test shows that a wreck without one is gone after a single frame.
    d->target = target;
  }
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle.
  Ref<GameObject> ref = wreck;
  // 50 units at 25 per second: two seconds, then gone.
  Run(1.0f);
  ASSERT_TRUE(ref);
  const glm::vec3 mid = ref->transform().position();
  // One frame covers 0.5 units, so the margin is two frames.
  EXPECT_NEAR(mid.z, 25.0f, 1.0f) << "interpolated from the fixed start";
  EXPECT_NEAR(mid.y, 5.0f, 0.5f) << "halfway along, half of the arch's peak times 10";
  // 2.1 s in all, five frames past the two seconds of flight.
  Run(1.1f);
  EXPECT_FALSE(ref);
}

TEST_F(SmallPartsTest, AWreckWithoutATargetIsDestroyedAtOnce) {
  GameObject* wreck = engine->CreateObject("wreck");
  wreck->AddComponent<TrafficDestroy>();
  Ref<GameObject> ref = wreck;
  Frames(1);
  EXPECT_FALSE(ref);
}

class FlightProbe : public Component {
 public:
  int landed = 0;
  uint64_t landedFrame = 0;
  // The parameters are taken by value because a coroutine keeps copies of them across its
  // suspensions. What follows the co_await runs once the flight has ended, so landedFrame records
  // that moment and not the arrival at the target.
  Routine Fly(Ref<GameObject> trans, Ref<GameObject> to) {
    co_await ArcFlight(trans, to, 5.0f, HopCurve::Arch(), 10.0f, ArcStart::Current);
    ++landed;
    landedFrame = Time::frameCount;
  }
};

TEST_F(SmallPartsTest, AFlightOfNoLengthLandsInItsFirstFrameAndEndsInTheNext) {
  GameObject* a = engine->CreateObject("a");
  GameObject* b = engine->CreateObject("b");
  a->transform().setPosition({1.0f, 2.0f, 3.0f});
  b->transform().setPosition({1.0f, 2.0f, 3.0f});
  auto* probe = a->AddComponent<FlightProbe>();
  const uint64_t start = Time::frameCount;
  probe->StartCoroutine(probe->Fly(a, b));
  // A division by the zero distance would leave NaN in the position, and NaN compares unequal to
  // everything.
  EXPECT_EQ(a->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(probe->landed, 0);
  Frames(1);
  EXPECT_EQ(probe->landed, 1);
  EXPECT_EQ(probe->landedFrame, start + 1);
}

TEST_F(SmallPartsTest, PickupPoolerUsesEachKindOncePerCycleAndSkipsOccupiedPoints) {
  GameObject* host = engine->CreateObject("pickups");
  auto* p = host->AddComponent<PickupPooler>();
  for (int i = 0; i < 3; ++i) {
    // Kind i belongs to point i: ItemNo indexes both lists.
    p->Items.push_back(ObjectTemplate{"item" + std::to_string(i), [](GameObject&) {}});
    GameObject* point = engine->CreateObject("point" + std::to_string(i));
    point->transform().setPosition({-10.0f * static_cast<float>(i), 0.0f, 2.68f});
    p->Pos.emplace_back(point);
  }
  for (int cycle = 0; cycle < 4; ++cycle) {
    std::set<int> kinds;
    for (int i = 0; i < 3; ++i) {
      p->delay();
      kinds.insert(p->ItemNo);
      // Only the first cycle finds free points. Later calls still draw an ItemNo but make no copy,
      // so temp would not match it.
      if (cycle == 0) {
        ASSERT_TRUE(p->temp);
        EXPECT_EQ(p->temp->name, "item" + std::to_string(p->ItemNo) + "(Clone)");
        EXPECT_EQ(p->temp->transform().parent(), &p->Pos[static_cast<size_t>(p->ItemNo)]->transform());
        EXPECT_EQ(p->temp->transform().position(),
                  p->Pos[static_cast<size_t>(p->ItemNo)]->transform().position());
      }
    }
    EXPECT_EQ(kinds.size(), 3u) << "cycle " << cycle;
  }
  // Every point is occupied by the first cycle's copies: nothing more was made.
  std::vector<GameObject*> made;
  for (GameObject* o : engine->objects())
    if (o->name.find("(Clone)") != std::string::npos) made.push_back(o);
  // Twelve calls, three copies.
  EXPECT_EQ(made.size(), 3u);

  Ref<GameObject> last = p->temp;
  // The destruction is delayed: the copy is still there after 3 frames and gone after 7.
  p->Destroy();
  Run(0.06f);
  EXPECT_TRUE(last);
  Run(0.08f);
  EXPECT_FALSE(last);
  EXPECT_TRUE(log::contains(std::string("item")));
}

TEST_F(SmallPartsTest, PickupPoolerWithoutItemsOrPointsPlacesNothing) {
  GameObject* host = engine->CreateObject("pickups");
  auto* p = host->AddComponent<PickupPooler>();
  p->delay();
  p->Destroy();
  p->Items.push_back(ObjectTemplate{"item", [](GameObject&) {}});
  // Left over in the draw list, these numbers would index past the single item if they were used.
  p->randomList = {5, 9};  // numbers of no kind
  p->delay();
  // 0 is the only valid index with one item. Since there is no point to place it at, temp stays
  // empty.
  EXPECT_EQ(p->ItemNo, 0);
  EXPECT_FALSE(p->temp);
}

TEST_F(SmallPartsTest, DummyPoolerPlacesItsCopyBeside) {
  GameObject* host = engine->CreateObject("dummy");
  host->transform().setPosition({-30.0f, 0.0f, 1.0f});
  host->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  auto* d = host->AddComponent<DummyPooler>();
  d->Pool();  // no template: nothing
  d->DummyTraffic = ObjectTemplate{"dummy car", [](GameObject&) {}};
  EXPECT_TRUE(Registry::Call(*d, "Pool").ok);
  GameObject* copy = engine->Find("dummy car(Clone)");
  ASSERT_NE(copy, nullptr);
  const glm::vec3 p = copy->transform().position();
  EXPECT_NEAR(p.x, -30.0f, 1e-5f);
  // The copy sits 2.5 further along world z (1 + 2.5) with x unchanged, and takes over the host's
  // heading.
  EXPECT_NEAR(p.z, 3.5f, 1e-5f);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace rk::testing
