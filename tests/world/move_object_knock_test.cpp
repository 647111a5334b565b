/*
 * Covers how a MoveObject leaves the road when it is knocked away and what its contacts do. A
 * pooled object sends its body in an arc to a target and is parked after landing; others are
 * switched off at once, except road pieces. Since several causes can end one trip, the tests count
 * the storage to show that a copy goes back only once. Contact reactions go by the other object's
 * tag and by the kind of the vehicle hit, partly through collisions built by hand and partly
 * through real overlaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

// Car and target are placed exactly 10 units apart, so a flight at 5 units a second should last 2
// s.
class KnockAwayTest : public WorldTest {
 public:
  // A pooled car taken out at x = -10 with its flight target 10 units ahead of it.
  MoveObject* CarBesideItsTarget() {
    pool->AddKind(Car());
    Frames(1);
    MoveObject* m = Take();
    Frames(1);
    m->transform().setPosition({-10.0f, 0.0f, 0.0f});
    flyTarget->transform().setPosition({-10.0f, 0.0f, 10.0f});
    return m;
  }
  // Runs frames while `m` is out (at most 500); the frames run and the body's highest point.
  std::pair<int, float> FlyUntilParked(MoveObject* m) {
    // The height is read before each frame, while the copy is still out, because parking puts the
    // body back. After 500 frames, or 10 s, the loop gives up and the caller's check on activeSelf
    // fails.
    float highest = 0.0f;
    int frames = 0;
    while (m->gameObject().activeSelf() && frames < 500) {
      highest = std::max(highest, m->Body->transform().position().y);
      Frames(1);
      ++frames;
    }
    return {frames, highest};
  }
};

TEST_F(KnockAwayTest, APooledObjectFliesItsBodyToTheTargetAndIsParkedOnce) {
  MoveObject* m = CarBesideItsTarget();
  m->Move();
  EXPECT_FALSE(m->colider->enabled()) << "no further hits during the flight";
  EXPECT_TRUE(m->flying());
  m->Move();  // a second knock-away during the flight changes nothing
  const auto [frames, highest] = FlyUntilParked(m);
  ASSERT_FALSE(m->gameObject().activeSelf());
  EXPECT_GT(highest, 2.0f) << "an upward arc";
  // About 10 units at 5 per second: two seconds of flight, parked the frame after it lands.
  EXPECT_NEAR(frames * kDt, 2.0f, 0.1f);
  // One entry although Move was called twice: the second call must not park the copy again.
  EXPECT_EQ(Storage().size(), 1u);
  // The flight carried the body to the target, and parking has to return it to its offset above
  // the vehicle.
  EXPECT_EQ(m->Body->transform().localPosition(), glm::vec3(0.0f, 0.25f, 0.0f));
}

TEST_F(KnockAwayTest, TheFlightCalledByNameArcsTheBodyToTheTargetAndParksIt) {
  MoveObject* m = CarBesideItsTarget();
  // The order is the object to move, its target, the speed and the height of the arc.
  const Value args[] = {Value(ObjectValue{m->Body.get()}), Value(ObjectValue{flyTarget}), Value(5.0f),
                        Value(4.0f)};
  const MemberResult called = Registry::Call(*m, "MoveToPos", args);
  ASSERT_TRUE(called.ok) << called.error;
  EXPECT_TRUE(m->flying());
  const auto [frames, highest] = FlyUntilParked(m);
  ASSERT_FALSE(m->gameObject().activeSelf()) << "parked after the flight, as a knock-away is";
  EXPECT_GT(highest, 2.0f);
  // The body starts 0.25 above the road, so an arc of 4 peaks at 4.25 at most; the last term
  // allows for rounding.
  EXPECT_LE(highest, 4.0f + 0.25f + 1e-3f) << "rises no higher than the given height above its start";
  EXPECT_NEAR(frames * kDt, 2.0f, 0.1f);
  EXPECT_EQ(Storage().size(), 1u);
}

TEST_F(KnockAwayTest, WithoutABodyOrTargetAPooledObjectGoesBackAtOnce) {
  // Without a target there is nowhere to fly, so the copy must not be left waiting for a landing.
  pool->AddKind(Car("car", [](MoveObject& m) { m.target = nullptr; }));
  Frames(1);
  MoveObject* m = Take();
  m->Move();
  EXPECT_FALSE(m->gameObject().activeSelf());
  EXPECT_EQ(Storage().size(), 1u);
  m->Move();  // parked: nothing more
  EXPECT_EQ(Storage().size(), 1u);
}

TEST_F(KnockAwayTest, PassingXFifteenDuringTheFlightParksItOnlyOnce) {
  pool->AddKind(Car());
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(1);
  MoveObject* m = Take();
  // Half a unit short of the removal line, so the road carries the vehicle across it while its
  // body is still flying. Both the line and the landing could park it.
  m->transform().setPosition({14.5f, 0.0f, 0.0f});
  m->Move();
  Run(5.0f);
  EXPECT_EQ(Storage().size(), 1u);
  EXPECT_FALSE(m->flying());
}

TEST_F(KnockAwayTest, OtherObjectsAreRemovedAtOnceExceptRoadPieces) {
  MoveObject* loose = Loose("loose", {0.0f, 0.0f, 0.0f});
  MoveObject* road = Loose("road", {0.0f, 0.0f, 10.0f}, [](MoveObject& m) {
    m.car = false;
    m.Road = true;
  });
  MoveObject* truck = Loose("gas truck", {0.0f, 0.0f, 20.0f}, [](MoveObject& m) { m.gastruck = true; });
  Animator* anim = truck->gameObject().AddComponent<Animator>();
  anim->AddState("default", 1.0f);
  truck->gastankanimater = anim;
  Frames(1);
  loose->Move();
  road->Move();
  truck->Move();
  EXPECT_FALSE(loose->gameObject().activeSelf());
  EXPECT_TRUE(road->gameObject().activeSelf());
  EXPECT_FALSE(truck->gameObject().activeSelf());
  // The animator is stopped as well, which keeps its later states and events from running for a
  // truck that is gone.
  EXPECT_FALSE(anim->enabled()) << "a gas truck stops its animations first";
}

TEST_F(KnockAwayTest, APooledKindPlacedWithoutAPoolLeavesLikeAnyOther) {
  // IsAdtoStorage is set here, but no pool handed the object out, so crossing x = 15 has to switch
  // it off without a storage to go to.
  MoveObject* m = Loose("stray", {14.9f, 0.0f, 0.0f}, [](MoveObject& m) { m.IsAdtoStorage = true; });
  ScrollTexture::scrollSpeed = 7.0f;
  Frames(2);
  EXPECT_FALSE(m->gameObject().activeSelf());
}

// What one contact should do to both sides. When other_destroyed is set, other_active_after is not
// read, as in the "cylinder" row.
struct ContactCase {
  const char* tag;
  bool this_knocked;
  bool other_active_after;
  bool other_destroyed;
};

TEST_F(KnockAwayTest, CollisionReactionsByTheOtherObjectsTag) {
  const ContactCase cases[] = {
      {"Bullet", true, false, false},  {"Roadside", true, true, false},  {"Construction", true, true, false},
      {"Train", true, true, false},    {"cylinder", true, true, true},   {"AI", true, true, false},
      {"Traffic", false, true, false}, {"Untagged", false, true, false},
  };
  for (const ContactCase& c : cases) {
    MoveObject* m = Loose("vehicle", {0.0f, 0.0f, 0.0f});
    GameObject* other = engine->CreateObject("other");
    other->tag = c.tag;
    Frames(1);
    // Only the other object is filled in, because the reaction is chosen from its tag.
    Collision col;
    col.gameObject = other;
    m->OnCollisionEnter(col);
    // Destroying waits for the frame to finish, so the search by name below needs this frame
    // first.
    Frames(1);
    EXPECT_EQ(!m->gameObject().activeSelf(), c.this_knocked) << c.tag;
    if (c.other_destroyed) {
      EXPECT_EQ(engine->Find("other"), nullptr) << c.tag;
    } else {
      EXPECT_EQ(other->activeSelf(), c.other_active_after) << c.tag;
      // The survivors are removed at once, or the search for "other" in a later round could find
      // an old one.
      engine->DestroyImmediate(other);
    }
    engine->DestroyImmediate(&m->gameObject());
  }
}

TEST_F(KnockAwayTest, GasTrucksAndHelicoptersPloughThroughTraffic) {
  pool->AddKind(Car());
  Frames(1);
  for (bool heli : {false, true}) {
    MoveObject* car = Take();
    // The lambda makes the object a gas truck in the first round and a helicopter in the second,
    // never both.
    MoveObject* big = Loose("big", {0.0f, 0.0f, 30.0f}, [heli](MoveObject& m) {
      m.gastruck = !heli;
      m.Heli = heli;
    });
    Frames(1);
    Collision col;
    col.gameObject = &car->gameObject();
    big->OnCollisionEnter(col);
    EXPECT_TRUE(car->flying()) << (heli ? "helicopter" : "gas truck");
    // The big vehicle has to stay on the road: it gives way neither to the traffic it hits nor to
    // the contact itself.
    EXPECT_TRUE(big->gameObject().activeSelf());
  }
  // An ordinary vehicle does not.
  MoveObject* car = Take();
  MoveObject* plain = Loose("plain", {0.0f, 0.0f, 40.0f});
  Collision col;
  col.gameObject = &car->gameObject();
  plain->OnCollisionEnter(col);
  EXPECT_FALSE(car->flying());
}

TEST_F(KnockAwayTest, APickupFromAnotherSpawnerGivesWayToPooledTraffic) {
  pool->AddKind(Car());
  Frames(1);
  MoveObject* traffic = Take();
  traffic->transform().setPosition({-20.0f, 0.0f, 0.0f});
  // Both pickups touch the same traffic car and differ only in IsAdtoStorage, so that flag alone
  // decides which one gives way.
  MoveObject* pickup = Loose("pickup", {-20.0f, 0.0f, 0.0f}, [](MoveObject& m) { m.car = false; });
  pickup->colider->isTrigger = true;
  MoveObject* pooledPickup = Loose("pooled pickup", {-20.0f, 0.0f, 0.5f}, [](MoveObject& m) {
    m.car = false;
    m.IsAdtoStorage = true;
  });
  pooledPickup->colider->isTrigger = true;
  // Here the contact is not made by hand: the frames let the physics step find the overlap and
  // report it.
  Frames(2);
  EXPECT_FALSE(pickup->gameObject().activeSelf());
  EXPECT_TRUE(pooledPickup->gameObject().activeSelf());
  EXPECT_TRUE(traffic->gameObject().activeSelf());
}

}  // namespace
}  // namespace rk::testing
