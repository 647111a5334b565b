/*
 * Gives career tests a small scene they can step frame by frame. SetUp fills the store and creates
 * the engine and physics, the test may then change the store, and Build creates the objects and
 * runs one frame. After that a test advances time with Step or Seconds and reads the outcome
 * through car, health and the object pointers, which are null until Build has run.
 */
#pragma once
// A hand-built slice of scene 2: a flat road, a level object with its route, the career manager with its
// bars, panels and texts, and a rickshaw template carrying the vehicle and the player handler. Frames are
// 0.02 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "career/player_handler.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle.h"
#include "support/fresh_app_run.h"

namespace rk::testing {

class CareerTest : public ::testing::Test {
 protected:
  support::FreshAppRun fresh;  // made before, and gone after, the engine and the store below

  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    // Starting values for a career run; a test that needs others overwrites them before it calls
    // Build.
    store->SetString("Mode", "Career");
    store->SetInt("LevelSelect", 2);
    store->SetInt("Currency", 100);
    store->SetInt("Unlockelvel", 1);
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
  }
  void TearDown() override {
    // The engine goes first because it was given a raw pointer to physics. Left to the destructor,
    // the members would go in reverse order, physics before engine.
    engine.reset();
    physics.reset();
    // A static pointer outlives the fixture, and would otherwise carry a destroyed vehicle into
    // the next test.
    Vehicle::playerVehicle = nullptr;
  }

  GameObject* Panel(const std::string& name) {
    GameObject* o = engine->CreateObject(name);
    o->SetActive(false);
    return o;
  }
  Slider* Bar(const std::string& name) {
    auto* s = engine->CreateObject(name)->AddComponent<Slider>();
    s->SetMaxValue(100.0f);
    s->SetValue(100.0f);
    return s;
  }

  // Builds the scene with the store as the test left it, and runs its first frame.
  void Build(bool repair_level = false, bool fuel_level = false) {
    {
      // The inner braces end this scope before Step runs the first frame.
      Engine::BuildScope scope(*engine);
      GameObject* ground = engine->CreateObject("Road");
      // The box is 1 high and centred at -0.5, so the road surface lies at y = 0.
      ground->transform().setPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>()->size = {200, 1, 400};

      level = engine->CreateObject("Level");
      level->SetActive(false);
      route = level->AddComponent<LevelHandler>();
      GameObject* spawn = engine->CreateObject("Spawn", &level->transform());
      spawn->transform().setPosition({0, 0.9f, 0});
      route->PlayerSpawnpos = spawn;
      route->Repairinglevel = repair_level;
      route->Fuellevel = fuel_level;
      pick = Panel("PickPoint");
      pick->tag = "Pick";
      route->Pickpoint = pick;
      route->fuelpoint = Panel("FuelPoint");

      GameObject* m = engine->CreateObject("GameplayManger");
      manager = m->AddComponent<GameplayManger>();
      manager->Player_Rikshaws = {&rickshaw};
      // Ten entries, of which 0 and 1 share the one level and the rest are null, so a test must
      // stay on those two.
      for (int i = 0; i < 10; ++i) manager->Levels.push_back(i == 1 || i == 0 ? level : nullptr);
      manager->HealthBar = Bar("HealthBar");
      manager->FuelBar = Bar("FuelBar");
      manager->FuelPanel = Panel("FuelPanel");
      manager->Failed = Panel("Failed");
      manager->rateus = Panel("rateus");
      manager->ControlButtons = Panel("ControlButtons");
      manager->StarEngine = Panel("StarEngine");
      manager->Timeline = nullptr;
      manager->TimeLines = {Panel("Intro0"), Panel("Intro1"), Panel("Intro2")};
      complete = Panel("Complete");
      engine->CreateObject("ResultView", &complete->transform());
      engine->CreateObject("FirstView", &complete->transform())->SetActive(false);
      // Child 0 is ResultView, since it was created first; both views therefore start hidden.
      complete->transform().GetChild(0)->gameObject().SetActive(false);
      manager->Complete = complete;
      manager->Todayreward = engine->CreateObject("Todayreward")->AddComponent<Text>();
    }
    Step(1);
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(0.02);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient of 49.99 gives 50 steps and not 49.
  void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

  Vehicle* car() const { return manager->vehicle(); }
  float health() const { return manager->HealthBar->value(); }

  // A member of the fixture, because the manager keeps its address.
  ObjectTemplate rickshaw{"Rickshaw", [](GameObject& root) {
                            root.tag = "Player";
                            root.AddComponent<BoxCollider>()->size = {1.3f, 0.8f, 2.4f};
                            root.AddComponent<Rigidbody>()->mass = 400.0f;
                            root.AddComponent<Vehicle>();
                            root.AddComponent<PlayerHandlerCarear>();
                          }};
  // Relies on fresh being declared earlier, as members are initialised in order of declaration.
  ProgressStore* store = &fresh.store();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  GameObject* level = nullptr;
  GameObject* pick = nullptr;
  GameObject* complete = nullptr;
  LevelHandler* route = nullptr;
  GameplayManger* manager = nullptr;
};

}  // namespace rk::testing
