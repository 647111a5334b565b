/*
 * Checks which Enter and Exit callbacks go out when trigger volumes and colliders meet, part,
 * switch off, die or change layer. A test records some objects, changes the scene, steps the world
 * and compares the lines from Take(), in order, with the expected ones; an unrecorded object
 * leaves no line. Take() also empties the list, so a comparison covers just what happened since
 * the last one, and a missed Take() would leak lines into the next check. Overlaps are found by a
 * step, while disabling or destroying can deliver an Exit inside the call itself.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/game_object.h"

namespace rk::testing {
namespace {

class TriggerTest : public PhysicsTest {};

// A 2 m trigger volume at the origin and a 1 m box moved by code, one step after each move.
struct MoveCase {
  const char* what;
  std::function<void(GameObject& mover, GameObject& carrier)> move;
  Lines expected;
};

TEST_F(TriggerTest, EnterAndExitFollowTheMovesOfPlainColliders) {
  // The volume reaches to x = 1 and the mover is 0.5 m from centre to face, so unturned and
  // unscaled they touch with the mover at 1.5. The rows from 1.4 to 1.6 work around that limit.
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true);
  GameObject* carrier = engine->CreateObject("carrier");
  GameObject* mover = Box("mover", {5, 0, 0});
  Record(volume);
  Record(mover);
  const Lines enter = {"volume:Enter:mover", "mover:Enter:volume"};
  const Lines exit = {"volume:Exit:mover", "mover:Exit:volume"};
  // The inner lambda copies x, since it is run from the table long after the call to at() has
  // returned.
  auto at = [](float x) { return [x](GameObject& m, GameObject&) { m.transform().setPosition({x, 0, 0}); }; };
  const std::vector<MoveCase> cases = {
      {"far away", at(5.0f), {}},
      {"overlapping the edge", at(1.4f), enter},
      {"deeper inside", at(1.2f), {}},
      {"not moved", [](GameObject&, GameObject&) {}, {}},
      {"just clear of the edge", at(1.6f), exit},
      {"1 cm clear: Bullet keeps near points, they do not count", at(1.51f), {}},
      {"1 cm into the edge", at(1.49f), enter},
      {"teleported far off", at(-10.0f), exit},
      {"teleported into the middle", at(0.0f), enter},
      {"clear again", at(1.65f), exit},
      {"turned 45 degrees, the corner reaches in",
       [](GameObject& m, GameObject&) {
         // The mover stands at 1.65, and half its diagonal is 0.707, so the corner reaches x =
         // 0.943, inside the volume's face at 1.
         m.transform().setEulerAngles({0, 45, 0});
       },
       enter},
      {"turned back",
       [](GameObject& m, GameObject&) {
         m.transform().setEulerAngles({0, 0, 0});
       },
       exit},
      {"further out, scaled up to reach in",
       [](GameObject& m, GameObject&) {
         // At scale 3 the half size is 1.5 and the near face lies at 2.2 - 1.5 = 0.7, inside. Back
         // at scale 1 it is at 1.7, clear again.
         m.transform().setPosition({2.2f, 0, 0});
         m.transform().setLocalScale(glm::vec3(3.0f));
       },
       enter},
      {"scaled back", [](GameObject& m, GameObject&) { m.transform().setLocalScale(glm::vec3(1.0f)); }, exit},
      {"carried in by a moving parent",
       [](GameObject& m, GameObject& c) {
         // The mover takes the local offset of 1 from its parent, so with the carrier at -5 it
         // stands at -4, outside. From here only the carrier moves: at -1 the mover is at 0, at -3
         // it is at -2 with its face at -1.5.
         m.transform().SetParent(&c.transform(), false);
         m.transform().setLocalPosition({1.0f, 0, 0});
         c.transform().setPosition({-5, 0, 0});
       },
       {}},
      {"parent moves next to the volume",
       [](GameObject&, GameObject& c) {
         c.transform().setPosition({-1, 0, 0});
       },
       enter},
      {"parent moves away",
       [](GameObject&, GameObject& c) {
         c.transform().setPosition({-3, 0, 0});
       },
       exit},
  };
  for (const MoveCase& c : cases) {
    c.move(*mover, *carrier);
    Step();
    EXPECT_EQ(Take(), c.expected) << c.what;
  }
}

TEST_F(TriggerTest, SpheresAndTriggerPairsReportToo) {
  GameObject* zone = Ball("zone", {0, 0, 0}, 1.0f, true);
  GameObject* pickup = Box("pickup", {3, 0, 0}, glm::vec3(1.0f), true);
  Record(zone);
  Record(pickup);
  Step();
  EXPECT_TRUE(Take().empty());
  // The box face is at 1.51 - 0.5 = 1.01 and the sphere ends at 1.
  pickup->transform().setPosition({1.51f, 0, 0});  // 1 cm apart
  Step();
  EXPECT_TRUE(Take().empty());
  // Sphere of radius 1 against a box face 0.4 m from the box centre: overlap.
  pickup->transform().setPosition({1.4f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"zone:Enter:pickup", "pickup:Enter:zone"}));
  // Diagonal: the box corner (1.05, 1.05) is 1.48 m from the centre, clear of the sphere.
  pickup->transform().setPosition({1.55f, 1.55f, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"zone:Exit:pickup", "pickup:Exit:zone"}));
}

TEST_F(TriggerTest, CollidersOfOneObjectOrOneHierarchyNeverMeet) {
  // The car's plain collider, its trigger and the child's collider share one centre, so the
  // overlap is certain and the silence can only come from their belonging together.
  GameObject* car = Box("car", {0, 0, 0}, glm::vec3(2.0f));
  {
    Engine::BuildScope scope(*engine);
    car->AddComponent<BoxCollider>()->isTrigger = true;
  }
  GameObject* mesh = Box("mesh", {0, 0, 0});
  mesh->transform().SetParent(&car->transform());
  Record(car);
  Record(mesh);
  Step(2);
  EXPECT_TRUE(Take().empty());
}

// What ends a pair besides moving apart. Each case starts with "mover" inside "volume" and both recorded.
struct EndCase {
  const char* what;
  std::function<void(Engine&, GameObject& volume, GameObject& mover)> end;
  Lines at_once;                                                       // delivered inside the call
  Lines after_frame;                                                   // delivered by the next frame
  std::function<void(GameObject& volume, GameObject& mover)> restore;  // then the pair enters again
};

TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsThePairWithAnExit) {
  const std::vector<EndCase> cases = {
      {"the mover's collider is disabled",
       [](Engine&, GameObject&, GameObject& m) { m.GetComponent<BoxCollider>()->setEnabled(false); },
       {"volume:Exit:mover", "mover:Exit:volume"},
       {},
       [](GameObject&, GameObject& m) { m.GetComponent<BoxCollider>()->setEnabled(true); }},
      {"the volume's collider is disabled",
       [](Engine&, GameObject& v, GameObject&) { v.GetComponent<BoxCollider>()->setEnabled(false); },
       {"volume:Exit:mover", "mover:Exit:volume"},
       {},
       [](GameObject& v, GameObject&) { v.GetComponent<BoxCollider>()->setEnabled(true); }},
      {"the mover is deactivated (it hears nothing itself)",
       [](Engine&, GameObject&, GameObject& m) { m.SetActive(false); },
       {"volume:Exit:mover"},
       {},
       [](GameObject&, GameObject& m) { m.SetActive(true); }},
      {"the volume's parent is deactivated",
       [](Engine&, GameObject& v, GameObject&) { v.transform().parent()->gameObject().SetActive(false); },
       {"mover:Exit:volume"},
       {},
       [](GameObject& v, GameObject&) { v.transform().parent()->gameObject().SetActive(true); }},
      {"the mover is destroyed at the end of the frame",
       [](Engine& e, GameObject&, GameObject& m) { e.Destroy(&m); },
       {},
       {"volume:Exit:mover", "mover:Exit:volume"},
       nullptr},
      {"the volume is destroyed at once",
       [](Engine& e, GameObject& v, GameObject&) { e.DestroyImmediate(&v); },
       {"volume:Exit:mover", "mover:Exit:volume"},
       {},
       nullptr},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* holder = engine->CreateObject("holder");
    GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true);
    // The parent lets one case switch the volume off from above, and lets the clean-up remove the
    // volume together with its holder.
    volume->transform().SetParent(&holder->transform());
    GameObject* mover = Box("mover", {0.5f, 0, 0});
    // One case destroys the mover, which leaves the raw pointer dangling. This reference tests
    // false once the object is gone, so the clean-up can tell whether there is still something to
    // destroy.
    const Ref<GameObject> mover_ref(mover);
    Record(volume);
    Record(mover);
    Step();
    ASSERT_EQ(Take(), (Lines{"volume:Enter:mover", "mover:Enter:volume"}));
    c.end(*engine, *volume, *mover);
    // Read before stepping: whatever is here was delivered during the call. A later step must not
    // repeat it.
    EXPECT_EQ(Take(), c.at_once);
    Step();
    EXPECT_EQ(Take(), c.after_frame);
    Step();
    EXPECT_TRUE(Take().empty()) << "a pair ends once";
    EXPECT_EQ(world->stats().pairs, 0);
    if (c.restore) {
      c.restore(*volume, *mover);
      Step();
      EXPECT_EQ(Take(), (Lines{"volume:Enter:mover", "mover:Enter:volume"}));
    }
    engine->DestroyImmediate(holder);
    if (mover_ref) engine->DestroyImmediate(mover_ref.get());
    // Destroying the holder while a restored pair is still open may send exits; they are thrown
    // away so the next case starts with an empty list.
    Take();
    Step();
  }
}

TEST_F(TriggerTest, CallbacksMayDestroyOrDisableWhatIsStillQueued) {
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(4.0f), true);
  GameObject* a = Box("a", {9, 0, 0});
  GameObject* b = Box("b", {-9, 0, 0});
  Record(volume);
  auto* ra = Record(a);
  Record(b);
  // Both arrive in one step; a's enter destroys b before b's enter goes out.
  ra->on_enter = [this, b](Collider&) { engine->DestroyImmediate(b); };
  a->transform().setPosition({1, 0, 0});
  b->transform().setPosition({-1, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Enter:a", "a:Enter:volume"})) << "b never entered, so it gets no exit";

  // Two exits queued in one step; the first one's callback destroys the other mover: its exit goes out at
  // once.
  GameObject* c = Box("c", {-1, 0, 0});
  Record(c);
  Step();
  ASSERT_EQ(Take(), (Lines{"volume:Enter:c", "c:Enter:volume"}));
  // The old callback holds the pointer to b, which is destroyed by now, so it must not run again.
  ra->on_enter = nullptr;
  // The exit of c is already queued when a's callback destroys it. Destruction delivers that exit
  // at once, and the queued one must not follow, so the list holds it once per side.
  ra->on_exit = [this, c](Collider&) { engine->DestroyImmediate(c); };
  a->transform().setPosition({9, 0, 0});
  c->transform().setPosition({-9, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Exit:a", "a:Exit:volume", "volume:Exit:c", "c:Exit:volume"}));
  EXPECT_EQ(world->stats().pairs, 0);
}

TEST_F(TriggerTest, AVolumeSwitchingItselfOffDuringItsEnterEndsThePairOnItsOwnSide) {
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true);
  GameObject* mover = Box("mover", {5, 0, 0});
  auto* rv = Record(volume);
  Record(mover);
  // The volume hears its Enter first and switches off before the mover's Enter is sent. The volume
  // gets the matching Exit, and the mover, which was told nothing, gets neither.
  rv->on_enter = [volume](Collider&) { volume->GetComponent<BoxCollider>()->setEnabled(false); };
  mover->transform().setPosition({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Enter:mover", "volume:Exit:mover"}));
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, IgnoredLayerPairsDoNotMeet) {
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true, 3);
  GameObject* mover = Box("mover", {0.5f, 0, 0}, glm::vec3(1.0f), false, 5);
  Record(volume);
  Physics::IgnoreLayerCollision(3, 5);
  // The layers are given in reverse order here, as an ignored pair counts in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 3));
  Step(2);
  EXPECT_TRUE(Take().empty());
  // Nothing has moved since the last step: allowing the layers again is enough for the existing
  // overlap to be found.
  Physics::IgnoreLayerCollision(3, 5, false);
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Enter:mover"}));
  // Moving the mover to an ignored layer ends the pair at the next step.
  Physics::IgnoreLayerCollision(3, 7);
  // The layer is an ordinary field, so writing it sends nothing by itself and the step has to
  // notice the change.
  mover->layer = 7;
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Exit:mover"}));
}

TEST_F(TriggerTest, TheTriggerOfABodyReportsTheChildColliderItTouches) {
  GameObject* truck = engine->CreateObject("truck");
  {
    Engine::BuildScope scope(*engine);
    auto* front = truck->AddComponent<BoxCollider>();
    front->center = {-3, 0, 0};
    auto* back = truck->AddComponent<BoxCollider>();
    back->center = {3, 0, 0};
    truck->AddComponent<Rigidbody>()->isKinematic = true;
  }
  GameObject* volume = Box("volume", {3, 0, 0}, glm::vec3(2.0f), true);
  Collider* seen = nullptr;
  // The recorder keeps the collider it was handed, because the lines name only the object and
  // could not tell the truck's two colliders apart.
  Record(volume)->on_enter = [&](Collider& other) { seen = &other; };
  Step();
  ASSERT_NE(seen, nullptr);
  // Components are listed in the order they were added: index 0 is the front collider, 1 the back
  // one and 2 the body.
  EXPECT_EQ(seen, truck->components()[1].get()) << "the collider centred at +3";
}

TEST_F(TriggerTest, ATriggerFlagSetByCodeTakesEffectAtTheNextStep) {
  GameObject* zone = Box("zone", {0, 0, 0}, glm::vec3(2.0f));
  GameObject* mover = Box("mover", {0.5f, 0, 0});
  Record(zone);
  Step();
  EXPECT_TRUE(Take().empty()) << "two plain colliders do not meet";
  // The objects stay where they are in this test, so the lines can only come from the flag. It is
  // read at the next step, in both directions.
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Step();
  EXPECT_EQ(Take(), (Lines{"zone:Enter:mover"}));
  zone->GetComponent<BoxCollider>()->isTrigger = false;
  Step();
  EXPECT_EQ(Take(), (Lines{"zone:Exit:mover"}));
  (void)mover;
}

TEST_F(TriggerTest, APooledObjectComesBackWhereItWasSentAndNowhereElse) {
  GameObject* a = Box("a", {0, 0, 0}, glm::vec3(2.0f), true, 1);
  GameObject* b = Box("b", {20, 0, 0}, glm::vec3(2.0f), true, 1);
  GameObject* car = Box("car", {0, 0, 0});
  // A mask of layer 0 alone. The volumes are on layer 1, so the rays below can hit the car but not
  // the volumes around it.
  constexpr int kCars = 1 << 0;
  car->AddComponent<Rigidbody>()->isKinematic = true;
  Record(a);
  Record(b);
  Step();
  ASSERT_EQ(Take(), (Lines{"a:Enter:car"}));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Even rounds go from volume a at x = 0 to b at 20, odd rounds go back, so a round begins
    // where the last one ended.
    const float from = round % 2 == 0 ? 0.0f : 20.0f, to = round % 2 == 0 ? 20.0f : 0.0f;
    const char* left = round % 2 == 0 ? "a:Exit:car" : "b:Exit:car";
    const char* joined = round % 2 == 0 ? "b:Enter:car" : "a:Enter:car";
    car->SetActive(false);
    EXPECT_EQ(Take(), (Lines{left}));
    car->transform().setPosition({to, 0, 0});
    EXPECT_FALSE(Physics::Raycast({to, 5, 0}, {0, -1, 0}, 10.0f, kCars));
    Step();
    EXPECT_TRUE(Take().empty()) << "nothing meets a parked body";
    car->SetActive(true);
    RaycastHit hit;
    // Asked before the next step: activating must already put the shape at its new place and leave
    // nothing at the old one. A body keeping its old position would also report an Enter for the
    // wrong volume.
    ASSERT_TRUE(Physics::Raycast({to, 5, 0}, {0, -1, 0}, 10.0f, kCars, hit));
    EXPECT_EQ(hit.gameObject, car);
    EXPECT_FALSE(Physics::Raycast({from, 5, 0}, {0, -1, 0}, 10.0f, kCars));
    Step();
    EXPECT_EQ(Take(), (Lines{joined}));
  }
}

}  // namespace
}  // namespace rk::testing
