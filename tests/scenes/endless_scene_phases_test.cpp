// Scene 3's parts of the transformations as the builder wires them: the carrier kinds of the pool with
// their flags, arrows, loads and throwing points; the body's states with the events that run the phases;
// the tank shape's bullets; the enemy tank waiting off the road; the HUD's boost meter and letter marks
// that pop when they change.
#include "scenes/endless_scene_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/tank_controler.h"
#include "endless/tank_fire.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "world/cylinder_pool.h"
#include "world/move_object.h"
#include "world/object_pool.h"

namespace rk {
namespace {

// Every test gets its own started game, because gtest builds a new fixture for each one. SetUp has
// already run a frame when a test body begins, so the pool holds its parked copies and Copy can be
// called straight away.
class EndlessPhasesSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    // A fatal failure here makes gtest skip the test body, so the bodies use the engine without
    // asking again whether it started.
    ASSERT_TRUE(game_.started());
    game_.Frames(1);  // the pool makes its parked copies before its first frame
  }
  Engine& engine() { return game_.engine(); }
  // A parked copy of the pool kind named `name`.
  MoveObject* Copy(const std::string& name) {
    // Gives null when the pool, the kind, a parked copy or its MoveObject is absent, so callers
    // assert on the result before using it. The copy is not taken out of the storage: what a test
    // changes on it, it changes on the parked copy itself.
    ObjectPool* pool = engine().FindObjectOfType<ObjectPool>();
    poolObject* kind = pool ? pool->Kind(name) : nullptr;
    if (!kind || kind->storage.empty() || !kind->storage.front()) return nullptr;
    return kind->storage.front()->GetComponent<MoveObject>();
  }

  support::GameHarness game_{support::HeadlessOptions("", "3")};
};

TEST_F(EndlessPhasesSceneTest, TheSpecialTrucksCarryTheirPhaseAndAnArrow) {
  struct Case {
    const char* kind;
    // A pointer to member lets one loop read a different flag for each kind, through m->*c.flag.
    bool MoveObject::*flag;
    bool load;  // the payload on display (hidden by the phase)
  };
  for (const Case c :
       {Case{"ride truck", &MoveObject::Trucktoclimbed, false},
        Case{"ramp truck", &MoveObject::Trucktojump, false}, Case{"tank truck", &MoveObject::TruckTank, true},
        Case{"ufo truck", &MoveObject::TruckUfo, true}}) {
    MoveObject* m = Copy(c.kind);
    ASSERT_NE(m, nullptr) << c.kind;
    EXPECT_TRUE(m->*c.flag) << c.kind;
    EXPECT_TRUE(m->car && m->IsAdtoStorage) << c.kind;
    EXPECT_EQ(m->gameObject().tag, "Traffic") << c.kind;
    EXPECT_TRUE(m->pointingarrow) << c.kind;
    EXPECT_EQ(static_cast<bool>(m->EnergyObj), c.load) << c.kind;
    // Each flag adds 0 or 1. The kind's own flag was found set above, so a sum of 1 also proves
    // the other three clear: the tank truck gives 0 + 0 + 1 + 0. A truck with two phases would
    // give 2.
    const int phases = m->Trucktoclimbed + m->Trucktojump + m->TruckTank + m->TruckUfo;
    EXPECT_EQ(phases, 1) << c.kind << " carries exactly one phase";
  }
}

TEST_F(EndlessPhasesSceneTest, GasTrucksAndHelicoptersThrowFromTheSharedPools) {
  MoveObject* gas = Copy("gas truck");
  MoveObject* heli = Copy("letter helicopter");
  ASSERT_NE(gas, nullptr);
  ASSERT_NE(heli, nullptr);
  EXPECT_TRUE(gas->gastruck && gas->switchLine);
  EXPECT_EQ(gas->cylinders.size(), 4u);
  EXPECT_TRUE(heli->Heli && heli->Heliautolinechange && heli->switchLine);
  EXPECT_EQ(heli->cylinders.size(), 3u) << "one carried letter per letter number";
  for (MoveObject* m : {gas, heli}) {
    ASSERT_TRUE(m->gastankanimater) << m->gameObject().name;
    for (const char* state : {"default", "gastruck", "destroytruck", "destroytruckleft", "helidestroy"})
      EXPECT_NE(m->gastankanimater->FindState(state), nullptr) << state;
    // The cast checks that the throwing point is of the expected type and gives access to its
    // pool; for another type it yields null, which the next line catches.
    auto* point = dynamic_cast<ThrowingPoint*>(m->cylinderpool.get());
    ASSERT_NE(point, nullptr) << m->gameObject().name;
    ASSERT_TRUE(point->pool) << m->gameObject().name;
  }
  // No null check is needed here: the loop above has asserted the same cast for both carriers, and
  // a failed ASSERT would have left the test.
  auto* gas_point = dynamic_cast<ThrowingPoint*>(gas->cylinderpool.get());
  auto* heli_point = dynamic_cast<ThrowingPoint*>(heli->cylinderpool.get());
  EXPECT_TRUE(gas_point->pool->cylindertemplate);
  EXPECT_EQ(heli_point->pool->Lettertemplate.size(), 3u);
  // A throw comes from where the truck is.
  gas->transform().setPosition({-30.0f, 0.0f, 2.68f});
  // The throw is called directly and no frame runs before the checks, so the cylinder is still
  // where the throw put it.
  gas_point->Throwcylinder();
  const auto& thrown = gas_point->pool->cylinders();
  // Entries of the pool may be null or switched off, so both are tested. The first active one is
  // taken for the thrown one, which relies on no other cylinder being in flight at this point.
  const auto live = std::find_if(thrown.begin(), thrown.end(),
                                 [](const Ref<GameObject>& c) { return c && c->activeSelf(); });
  // Must come before the lines below, which dereference the iterator.
  ASSERT_NE(live, thrown.end());
  // The truck was moved to z = 2.68, so a cylinder that started from any other place than the
  // truck's lane would miss this by far more than the tolerance.
  EXPECT_NEAR((*live)->transform().position().z, 2.68f, 1e-4f);
  EXPECT_GT((*live)->transform().position().x, -30.0f) << "from its rear, towards the rickshaw";
}

TEST_F(EndlessPhasesSceneTest, TheBodyStatesCallThePhasesSteps) {
  CarControls* car = CarControls::instance;
  ASSERT_NE(car, nullptr);
  Animator* a = car->Vibrater.get();
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* state;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"Jump", {"Finishjump"}},
      {"Tank", {"ActivateTank", "FinishJumptotank"}},
      {"UFO", {"ActivateUfo", "FinishjumpTOufo", "UFOLOOP"}},
      {"Jet", {"TakeOffComplete"}},
      {"vibration", {"vibrateoff"}},
  };
  for (const Case& c : cases) {
    // The events belong to the states of the animator that the rickshaw holds as Vibrater; a state
    // is found by its exact name, capitals included.
    const AnimatorState* s = a->FindState(c.state);
    ASSERT_NE(s, nullptr) << c.state;
    std::vector<std::string> got;
    for (const auto& e : s->events) got.push_back(e.operation);
    // Whole lists are compared, so a missing, extra or reordered event fails. For "Tank",
    // ActivateTank has to be listed before FinishJumptotank.
    EXPECT_EQ(got, c.events) << c.state;
  }
}

TEST_F(EndlessPhasesSceneTest, OneBodyShapeTheBulletsAndTheEnemyTankWaitOffTheRoad) {
  CarControls* car = CarControls::instance;
  ASSERT_NE(car, nullptr);
  int shown = 0;
  // The array holds pointers to the car's own references, and each is asserted set before it is
  // followed to count the active shapes.
  for (const Ref<GameObject>* s : {&car->Rikshawbody, &car->Tank, &car->UFO, &car->Jet}) {
    ASSERT_TRUE(*s);
    shown += (*s)->activeSelf();
  }
  // Together with the next check this says more than either alone: one shape of the four is active
  // and it is the rickshaw, so the tank, the UFO and the jet are hidden.
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(car->Rikshawbody->activeSelf());
  EXPECT_TRUE(car->Rikshawposition && car->Truckposition && car->TruckParent);
  ASSERT_NE(TankFire::Instance, nullptr);
  EXPECT_EQ(TankFire::Instance->Bulllets.size(), 10u);
  EXPECT_NE(TankFire::Instance->GetPooledbulllets(), nullptr);
  // The enemy tank starts switched off, so the search has to include inactive objects to find it.
  GameObject* tank = engine().Find("EnemyTank", /*include_inactive=*/true);
  ASSERT_NE(tank, nullptr);
  EXPECT_FALSE(tank->activeSelf());
  EXPECT_NE(tank->GetComponent<TankControler>(), nullptr);
  EXPECT_NE(engine().Find("croshair", /*include_inactive=*/true), nullptr);
}

TEST_F(EndlessPhasesSceneTest, TheBoostMeterAndALetterMarkPopWhenTheyChange) {
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  ASSERT_NE(gm, nullptr);
  Text* meter = gm->boosttext.get();
  ASSERT_NE(meter, nullptr);
  // At 60 frames a second, 260 frames are about 4.3 s, just past the countdown. Before that the
  // meter would not be active in the hierarchy.
  game_.Frames(260);  // the game UI shows at the end of the countdown (4 s)
  ASSERT_TRUE(meter->gameObject().activeInHierarchy());
  EXPECT_EQ(Tweens::CountPlaying("pop", &meter->gameObject()), 0) << "still while the meter is unchanged";
  Endlessgameplaymanger::boostcount = 1;
  // The count is a static member and the text belongs to the instance, so the test sets the one
  // and then calls this to bring the other up to date.
  gm->updateboost();
  game_.Frames(1);
  EXPECT_EQ(meter->text, "1 /3");
  EXPECT_EQ(Tweens::CountPlaying("pop", &meter->gameObject()), 1);
  ASSERT_FALSE(gm->letters.empty());
  GameObject* mark = gm->letters[0].get();
  mark->SetActive(false);
  // With the mark off for half a second, the next check can show that no pop is playing on it. The
  // single pop counted at the end therefore comes from switching it on again.
  game_.Frames(30);
  EXPECT_EQ(Tweens::CountPlaying("pop", mark), 0);
  mark->SetActive(true);
  game_.Frames(1);
  EXPECT_EQ(Tweens::CountPlaying("pop", mark), 1);
}

}  // namespace
}  // namespace rk
