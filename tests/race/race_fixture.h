#pragma once
// A small race world per test: an engine with physics, a memory progress store with "Multiplayer" = 1, a
// traffic spawner with the five lane markers, a bare run manager (its race fields and the bar p2), and an
// opponent built like the scene's (trigger boxes, mesh, crash target, AIRikshawControl). Frames are
// 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "race/ai_rikshaw_control.h"
#include "support/fresh_app_run.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/scroll_texture.h"

namespace rk::testing {

inline constexpr float kRaceDt = 0.02f;
inline constexpr float kLanes[5] = {-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::clear_recent();
    Random::Seed(11);
    fresh.store().SetInt("Multiplayer", 1);
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
    Engine::BuildScope scope(*engine);
    GameObject* s = engine->CreateObject("CarSpawner");
    spawner = s->AddComponent<CarSpawner>();
    for (int i = 0; i < 5; ++i) {
      GameObject* m = engine->CreateObject("lane " + std::to_string(i));
      m->transform().setPosition({2.0f, 0.0f, kLanes[i]});
      spawner->candidates.emplace_back(m);
    }
    GameObject* g = engine->CreateObject("GameplayManager");
    bar = engine->CreateObject("p2")->AddComponent<Slider>();
    bar->SetMinValue(-10000.0f);
    bar->SetMaxValue(0.0f);
    gm = g->AddComponent<Endlessgameplaymanger>();
    gm->p2 = bar;
    ai = MakeOpponent({2.0f, 0.0f, 0.0f});
    ScrollTexture::scrollSpeed = 7.0f;
  }
  // The first frame runs every Start; the manager's countdown (which starts the opponent after 4 s) is
  // stopped so a test sets the race's flags itself.
  void StartWorld() {
    Frames(1);
    gm->StopAllCoroutines();
  }
  // StartWorld, then the opponent racing (or held along x) with its look-ahead ray off: a test places
  // what it meets.
  void StartWorldWithoutRay(bool racing) {
    StartWorld();
    ai->STARTRACE = racing;
    ai->israycast = false;
  }
  void TearDown() override {
    engine.reset();
    physics.reset();
  }

  AIRikshawControl* MakeOpponent(glm::vec3 at) {
    Engine::BuildScope scope(*engine);
    GameObject* root = engine->CreateObject("opponent");
    root->tag = tags::kAI;
    root->transform().setPosition(at);
    BoxCollider* changer = root->AddComponent<BoxCollider>();
    changer->isTrigger = true;
    changer->center = {1.0f, 0.9f, 0.0f};
    changer->size = {3.2f, 1.8f, 1.7f};
    BoxCollider* body = root->AddComponent<BoxCollider>();
    body->isTrigger = true;
    body->center = {1.0f, 0.9f, 0.0f};
    body->size = {3.0f, 1.6f, 1.4f};
    GameObject* mesh = engine->CreateObject("car mesh", &root->transform());
    mesh->transform().setLocalPosition(AIRikshawControl::kMeshRest);
    GameObject* target = engine->CreateObject("crash target", &root->transform());
    target->transform().setLocalPosition({-8.0f, 0.652f, 0.0f});
    AIRikshawControl* a = root->AddComponent<AIRikshawControl>();
    a->carMesh = mesh;
    a->target = target;
    a->linechangercollider = changer;
    a->LayerToAnimate = layers::Mask(layers::kTraffic);
    a->LayerChecktochangeline = layers::Mask(layers::kTraffic) | layers::Mask(layers::kPlayer);
    a->maximumforwordrange = 20.0f;
    a->maximumBackrange = 8.0f;
    return a;
  }

  // A traffic vehicle (tagged "Traffic", traffic layer, a 4 x 1.5 x 2 box and a MoveObject that does not
  // move) named `name`, at `p`, tagged `tag`.
  GameObject* Traffic(const std::string& name, glm::vec3 p, const char* tag = tags::kTraffic) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->tag = tag;
    o->layer = layers::kTraffic;
    o->transform().setPosition(p);
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->size = {4.0f, 1.5f, 2.0f};
    box->center = {0.0f, 0.75f, 0.0f};
    MoveObject* m = o->AddComponent<MoveObject>();
    m->car = false;
    m->Road = true;
    m->setEnabled(false);  // stands still: only its presence matters
    return o;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kRaceDt);
  }
  void Run(float seconds) { Frames(static_cast<int>(seconds / kRaceDt + 0.5f)); }
  float X() const { return ai->transform().position().x; }
  float Z() const { return ai->transform().position().z; }
  void Place(float x, float z) { ai->transform().setPosition({x, 0.0f, z}); }

  support::FreshAppRun fresh;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  CarSpawner* spawner = nullptr;
  Endlessgameplaymanger* gm = nullptr;
  Slider* bar = nullptr;
  AIRikshawControl* ai = nullptr;
};

}  // namespace rk::testing
