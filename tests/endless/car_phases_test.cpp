// The transformations one at a time: what a crash ends is cancelled, a carrier met during a phase is
// knocked away, a jet ride earned during another phase waits for it, the jet ride puts back the scene's
// values, a revive during a truck ride leaves the pool sound, and the race's boost button needs a stored
// boost. Every frame checked here shows exactly one body shape.
#include <string>
#include <utility>

#include "car_test_fixture.h"
#include "world/object_pool.h"

namespace rk::testing {
namespace {

// The blink lasts 2.825 s; its 0.075 s waits take whole 1/60 s frames, so it ends a little later.
constexpr double kBlink = 3.2;

class PhaseTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    BuildParts();
    Frames(1);
  }

  void BuildParts() {
    Engine::BuildScope scope(*engine);
    // The scene's own collider centres and pickup height, which the jet ride raises and must put back.
    solid = carObject->GetComponent<BoxCollider>();
    solid->center = {0.4f, 0.75f, 0.0f};
    trigger = carObject->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {1.35f, 0.9f, 0.0f};
    container = engine->CreateObject("CollectableContainer");
    container->transform().setLocalPosition({0.0f, 0.6f, 0.0f});
    manager->CollectableContainer = container;
    for (auto& [field, name] : {std::pair{&car->Rikshawbody, "rikshaw"}, std::pair{&car->Tank, "tank"},
                                std::pair{&car->UFO, "ufo"}, std::pair{&car->Jet, "jet"}}) {
      GameObject* shape = engine->CreateObject(name, &mesh->transform());
      shape->SetActive(std::string(name) == "rikshaw");
      *field = shape;
    }
    pool = PoolOfOneKind("climb truck", [](MoveObject& m) { m.Trucktoclimbed = true; });
    car->objectPool = pool;
  }

  int ShapesShown() const {
    int n = 0;
    for (const Ref<GameObject>* s : {&car->Rikshawbody, &car->Tank, &car->UFO, &car->Jet})
      if ((*s)->activeSelf()) ++n;
    return n;
  }
  // Runs `seconds` of game time, checking at every frame that one body shape shows.
  void Play(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ASSERT_EQ(ShapesShown(), 1) << "frame " << i << " of " << seconds << " s in phase '" << Phase() << "'";
    }
  }
  std::string Phase() const { return car->phaseName(); }

  // The forward ray meets a carrier in the rickshaw's lane; returns it (its own motion off).
  GameObject* Meet(bool MoveObject::*flag) {
    GameObject* o = Obstacle(CarZ(), "Traffic", true);
    o->GetComponent<MoveObject>()->*flag = true;
    Frames(1);
    return o;
  }
  void StartTankPhase() {
    Meet(&MoveObject::TruckTank)->SetActive(false);
    ASSERT_EQ(Phase(), "tank");
    car->ActivateTank();
    car->FinishJumptotank();
  }
  // A crash (hop, then the blink) that the rickshaw comes back from.
  void CrashAndBlink() {
    car->Move();
    Play(0.4 + kBlink);
  }

  BoxCollider* solid = nullptr;
  BoxCollider* trigger = nullptr;
  GameObject* container = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(PhaseTest, ATankPhaseEndedByACrashLeavesNoPendingEndForTheNextTankPhase) {
  StartTankPhase();
  EXPECT_TRUE(car->Tank->activeSelf());
  Play(3.0);
  CrashAndBlink();
  EXPECT_EQ(Phase(), "");
  EXPECT_TRUE(car->Rikshawbody->activeSelf());
  EXPECT_FALSE(car->Stopcollisiondetection);
  // A second tank at 6.3 s: the first phase's end, due at 10 s, must not cut it short.
  StartTankPhase();
  Play(7.0);  // past 10 s and past the blink that a stale end would have started
  EXPECT_EQ(Phase(), "tank");
  EXPECT_TRUE(car->Tank->activeSelf());
  Play(3.5 + kBlink);  // its own 10 s, then its blink
  EXPECT_EQ(Phase(), "");
  EXPECT_TRUE(car->Rikshawbody->activeSelf());
}

TEST_F(PhaseTest, TheJetRidePutsBackTheSceneColliderCentresAndPickupHeight) {
  car->FunStart();
  EXPECT_EQ(Phase(), "jet");
  EXPECT_FALSE(car->isControl);
  EXPECT_FLOAT_EQ(solid->center.y, 3.5f);
  EXPECT_FLOAT_EQ(trigger->center.y, 3.5f);
  EXPECT_FLOAT_EQ(container->transform().localPosition().y, 2.5f);
  car->TakeOffComplete();
  EXPECT_TRUE(car->jetbool);
  EXPECT_TRUE(car->isControl);
  Play(20.1);
  EXPECT_FALSE(car->jetbool);
  EXPECT_EQ(solid->center, glm::vec3(0.4f, 0.75f, 0.0f));
  EXPECT_EQ(trigger->center, glm::vec3(1.35f, 0.9f, 0.0f));
  EXPECT_EQ(container->transform().localPosition(), glm::vec3(0.0f, 0.6f, 0.0f));
  Play(kBlink);
  EXPECT_EQ(Phase(), "");
  EXPECT_TRUE(car->Rikshawbody->activeSelf());
  EXPECT_TRUE(car->israycast);
}

TEST_F(PhaseTest, AJetRideEndedByACrashRestoresItsValuesAndLeavesTheNextRideItsFullTime) {
  car->FunStart();
  car->TakeOffComplete();
  Play(5.0);
  CrashAndBlink();
  EXPECT_EQ(Phase(), "");
  EXPECT_FALSE(car->jetbool);
  EXPECT_TRUE(car->isControl);
  EXPECT_EQ(solid->center, glm::vec3(0.4f, 0.75f, 0.0f));
  EXPECT_EQ(container->transform().localPosition(), glm::vec3(0.0f, 0.6f, 0.0f));
  // The next ride, from 8.3 s, runs past the first ride's end (20 s).
  car->FunStart();
  car->TakeOffComplete();
  Play(13.0);
  EXPECT_TRUE(car->jetbool);
  EXPECT_TRUE(car->Jet->activeSelf());
  EXPECT_FLOAT_EQ(solid->center.y, 3.5f);
}

TEST_F(PhaseTest, AJetEarnedDuringATankPhaseWaitsForItToEnd) {
  StartTankPhase();
  car->FunStart();
  EXPECT_TRUE(car->jetWaiting());
  EXPECT_EQ(Phase(), "tank");
  EXPECT_TRUE(car->Tank->activeSelf());
  EXPECT_FLOAT_EQ(solid->center.y, 0.75f);
  car->TanktoRikshaw();  // the tank's time is up: its blink, then the jet
  Play(kBlink);
  EXPECT_FALSE(car->jetWaiting());
  EXPECT_EQ(Phase(), "jet");
  EXPECT_TRUE(car->Jet->activeSelf());
  EXPECT_FALSE(car->israycast);
  EXPECT_FLOAT_EQ(solid->center.y, 3.5f);
}

TEST_F(PhaseTest, ACarrierMetDuringATankPhaseIsKnockedAwayAndStartsNothing) {
  const std::pair<bool MoveObject::*, const char*> carriers[] = {
      {&MoveObject::Trucktoclimbed, "truck ride"},
      {&MoveObject::Trucktojump, "ramp"},
      {&MoveObject::TruckTank, "tank"},
      {&MoveObject::TruckUfo, "UFO"},
  };
  StartTankPhase();
  for (const auto& [flag, name] : carriers) {
    GameObject* carrier = Meet(flag);
    EXPECT_FALSE(carrier->activeSelf()) << name;
    EXPECT_EQ(Phase(), "tank") << name;
    EXPECT_FALSE(car->Climbed) << name;
    EXPECT_FALSE(car->Ufo) << name;
    EXPECT_FALSE(car->Stopcollisiondetection) << name;
    EXPECT_EQ(ShapesShown(), 1) << name;
  }
}

TEST_F(PhaseTest, TheReleasedTruckDrivesOffAndGoesBackToThePoolAsAnOrdinaryCopy) {
  GameObject* truck = pool->PoolObject(pool->cars);
  ASSERT_NE(truck, nullptr);
  truck->transform().setPosition({0.9f, 0.0f, 0.0f});
  Frames(1);
  ASSERT_EQ(Phase(), "truck");
  ASSERT_EQ(car->TruckToClimb.get(), truck);
  MoveObject* m = truck->GetComponent<MoveObject>();
  Play(18.6);
  EXPECT_TRUE(truck->activeSelf());
  EXPECT_TRUE(m->Truck);
  EXPECT_FALSE(m->car);
  EXPECT_TRUE(m->enabled());
  EXPECT_EQ(truck->transform().parent(), &spawner->transform());
  EXPECT_FALSE(truck->GetComponent<BoxCollider>()->enabled());
  Play(1.3);
  EXPECT_TRUE(truck->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(Phase(), "");
  Play(5.0);
  EXPECT_FALSE(truck->activeSelf());
  EXPECT_TRUE(m->car);
  EXPECT_FALSE(m->Truck);
  ASSERT_EQ(pool->cars[0].storage.size(), 1u);
  EXPECT_EQ(pool->cars[0].storage[0].get(), truck);
}

TEST_F(PhaseTest, AFreeReviveDuringATruckRideParksTheTruckAsItWasAndTheRideLeavesItParked) {
  GameObject* truck = pool->PoolObject(pool->cars);
  truck->transform().setPosition({0.9f, 0.0f, 0.0f});
  Frames(1);
  ASSERT_EQ(Phase(), "truck");
  Play(6.0);
  manager->Freerevive();
  MoveObject* m = truck->GetComponent<MoveObject>();
  EXPECT_FALSE(truck->activeSelf());
  EXPECT_TRUE(m->enabled());
  EXPECT_TRUE(m->car);
  EXPECT_EQ(truck->transform().parent(), &poolObject->transform());
  ASSERT_EQ(pool->cars[0].storage.size(), 1u);
  Play(14.0);  // past the release at 18.5 s and the collider's return at 19.75 s
  EXPECT_EQ(Phase(), "");
  EXPECT_FALSE(car->Climbed);
  EXPECT_TRUE(car->isControl);
  EXPECT_FALSE(truck->activeSelf()) << "the parked copy stays parked";
  EXPECT_TRUE(m->car);
  EXPECT_FALSE(m->Truck);
  ASSERT_EQ(pool->cars[0].storage.size(), 1u);
  // Handed out again, it is an ordinary truck of its kind that moves with the road.
  GameObject* again = pool->PoolObject(pool->cars);
  EXPECT_EQ(again, truck);
  EXPECT_TRUE(m->enabled());
  EXPECT_TRUE(m->car);
  EXPECT_TRUE(truck->GetComponent<BoxCollider>()->enabled());
}

TEST_F(PhaseTest, TheRaceBoostButtonSpendsAStoredBoostAndDoesNothingWithoutOne) {
  store->SetInt("Multiplayer", 1);
  struct Case {
    int stored;
    int left;
    bool boosts;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{3, 2, true}}) {
    car->stopeffectoncrash();
    Endlessgameplaymanger::boostcount = c.stored;
    car->BoostEffectPlay();
    EXPECT_EQ(Endlessgameplaymanger::boostcount, c.left) << c.stored << " stored";
    EXPECT_EQ(car->isboost, c.boosts) << c.stored << " stored";
  }
}

}  // namespace
}  // namespace rk::testing
