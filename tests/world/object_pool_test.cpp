#include <gtest/gtest.h>

#include "endless/warning.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class ObjectPoolTest : public WorldTest {};

// Schedules a call each time its object is enabled, like a train's warning, and counts the calls.
class Beeper : public Component {
 public:
  int beeps = 0;
  void OnEnable() override { Invoke("Beep", 0.5f); }
  void Beep() { ++beeps; }
};
RK_REGISTER(Beeper) { r.op("Beep", &Beeper::Beep); }

TEST_F(ObjectPoolTest, ParkingCancelsTheDelayedCallsOfTheCopyAndItsChildren) {
  ObjectTemplate car = Car("train");
  ObjectTemplate train{"train", [car](GameObject& root) {
                         car.build(root);
                         root.AddComponent<Beeper>();
                         GameObject* w = root.engine().CreateObject("train warning", &root.transform());
                         w->AddComponent<warning>()->wait = 0.5f;
                       }};
  pool->AddKind(train, 2);
  Frames(1);
  const auto beeps = [this] {
    int n = 0;
    for (GameObject* o : engine->Named("train(Clone)")) n += o->GetComponent<Beeper>()->beeps;
    return n;
  };
  ASSERT_EQ(Storage().size(), 2u);
  for (const Ref<GameObject>& parked : Storage()) {
    EXPECT_FALSE(parked->GetComponent<Beeper>()->IsInvoking()) << "the pre-made copies were parked at once";
    EXPECT_FALSE(
        parked->transform().Find("train warning")->gameObject().GetComponent<warning>()->IsInvoking());
  }
  Run(1.0f);
  EXPECT_EQ(beeps(), 0) << "nothing scheduled by a parked copy runs";

  // Out and back before its call is due: cancelled. Out long enough: it runs once.
  MoveObject* m = Take();
  EXPECT_TRUE(m->GetComponent<Beeper>()->IsInvoking("Beep"));
  Run(0.2f);
  m->Adtostorage();
  Run(1.0f);
  EXPECT_EQ(beeps(), 0);
  m = Take();
  Run(0.6f);
  EXPECT_EQ(m->GetComponent<Beeper>()->beeps, 1);
  // A copy deactivated by other means than the pool keeps its call, as every object does.
  m->GetComponent<Beeper>()->Invoke("Beep", 0.2f);
  m->gameObject().SetActive(false);
  Run(0.3f);
  EXPECT_EQ(m->GetComponent<Beeper>()->beeps, 2);
}

TEST_F(ObjectPoolTest, NewCopiesCarryTheirIdentifierPoolAndParent) {
  pool->AddKind(Car("car"));
  pool->AddKind(Car("boost", [](MoveObject& m) { m.Collectable = true; }));
  pool->AddKind(Car("tree"), 0, ObjectPool::PoolList::RoadSide);
  Frames(1);
  bool seen[2] = {false, false};
  for (int i = 0; i < 40; ++i) {
    MoveObject* m = Take();
    ASSERT_NE(m, nullptr);
    const bool pickup = m->gameObject().name == "boost(Clone)";
    seen[pickup ? 1 : 0] = true;
    EXPECT_EQ(m->poolID, pickup ? "11" : "10");
    EXPECT_EQ(m->objectPool.get(), pool);
    EXPECT_EQ(m->transform().parent(), pickup ? &container->transform() : &poolObject_->transform());
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "the traffic kind is drawn uniformly";
  GameObject* tree = pool->PoolObject(pool->roadSideObjects);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetComponent<MoveObject>()->poolID, "00");
}

TEST_F(ObjectPoolTest, AnEmptyListServesNothing) {
  Frames(1);
  EXPECT_EQ(pool->PoolObject(pool->cars), nullptr);
  EXPECT_EQ(pool->PoolObject(pool->roadSideObjects), nullptr);
}

TEST_F(ObjectPoolTest, ACopyReturnedTwiceInOneActivationIsListedOnceAndHandedOutOnce) {
  pool->AddKind(Car());
  Frames(1);
  MoveObject* m = Take();
  GameObject* copy = &m->gameObject();
  m->Adtostorage();
  m->Adtostorage();
  pool->addToStorage(copy, m->poolID);
  ASSERT_EQ(Storage().size(), 1u);
  EXPECT_FALSE(copy->activeSelf());

  EXPECT_EQ(pool->PoolObject(pool->cars), copy);
  GameObject* second = pool->PoolObject(pool->cars);
  EXPECT_NE(second, copy) << "the copy must not be in use twice";
  EXPECT_EQ(pool->madeCount(), 2);
}

TEST_F(ObjectPoolTest, ACopyReusedComesBackActiveRestartedAndInPlace) {
  pool->AddKind(Car());
  Frames(1);
  MoveObject* m = Take();
  Frames(1);
  GameObject* body = m->Body.get();
  m->transform().setPosition({-40.0f, 0.0f, 2.68f});
  body->transform().setPosition({3.0f, 7.0f, 9.0f});
  m->randomSpeed = 99.0f;
  m->Adtostorage();
  EXPECT_EQ(m->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(body->transform().localPosition(), glm::vec3(0.0f, 0.25f, 0.0f)) << "body back onto its place";

  EXPECT_EQ(pool->PoolObject(pool->cars), &m->gameObject());
  EXPECT_TRUE(m->gameObject().activeInHierarchy());
  EXPECT_GE(m->randomSpeed, 2.5f);
  EXPECT_LE(m->randomSpeed, 3.0f);
  EXPECT_TRUE(Storage().empty());
  EXPECT_EQ(pool->madeCount(), 1);
}

TEST_F(ObjectPoolTest, TheStartStepRunsOnceForAPrewarmedCopy) {
  pool->AddKind(Car(), 1);
  Frames(1);
  ASSERT_EQ(pool->parkedCount(), 1);
  MoveObject* m = Take();
  const float drawn = m->randomSpeed;
  Frames(1);  // the engine's own start step of the copy comes now and must not draw again
  EXPECT_FLOAT_EQ(m->randomSpeed, drawn);
}

TEST_F(ObjectPoolTest, AKindGrowsOnlyWhenItRunsOutAndParkedCopiesCostNoAllocation) {
  pool->AddKind(Car("a"), 3);
  pool->AddKind(Car("b"), 3);
  Frames(1);
  EXPECT_EQ(pool->madeCount(), 6);
  EXPECT_EQ(pool->parkedCount(), 6);
  const size_t capacity = Storage(0).capacity();
  // Up to three copies of each kind out at once, many times over: nothing new is made.
  std::vector<MoveObject*> out;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 3; ++i) out.push_back(Take());
    Frames(1);
    for (MoveObject* m : out) m->Adtostorage();
    out.clear();
  }
  // Three out of two kinds can all be one kind, so a kind never needs more than three.
  EXPECT_EQ(pool->madeCount(), 6);
  EXPECT_EQ(Storage(0).capacity(), capacity);
  // A fourth copy of a kind at once is the one moment a kind grows.
  for (int i = 0; i < 7; ++i) out.push_back(Take());
  EXPECT_GT(pool->madeCount(), 6);
}

TEST_F(ObjectPoolTest, AnIdentifierThatNamesNoKindOnlyDeactivates) {
  pool->AddKind(Car());
  Frames(1);
  for (const char* id : {"", "1", "19", "2x0", "1a", "0", "00"}) {
    MoveObject* m = Take();
    pool->addToStorage(&m->gameObject(), id);
    EXPECT_FALSE(m->gameObject().activeSelf()) << id;
    EXPECT_EQ(pool->parkedCount(), 0) << id;
  }
  EXPECT_TRUE(log::contains("names no kind"));
}

TEST_F(ObjectPoolTest, ParkedCopiesDestroyedOrSwitchedOnElsewhereAreNotHandedOut) {
  pool->AddKind(Car(), 2);
  Frames(1);
  GameObject* a = Storage()[0].get();
  GameObject* b = Storage()[1].get();
  engine->Destroy(a);
  Frames(1);
  b->SetActive(true);  // a scene event switched it on: it is in use
  GameObject* got = pool->PoolObject(pool->cars);
  EXPECT_NE(got, b);
  EXPECT_EQ(pool->madeCount(), 3);
}

TEST_F(ObjectPoolTest, KindsAddedAfterStartArePrewarmedAtOnce) {
  Frames(1);
  EXPECT_EQ(pool->AddKind(Car(), 2), 0);
  EXPECT_EQ(pool->parkedCount(), 2);
}

}  // namespace
}  // namespace rk::testing
