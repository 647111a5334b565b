#pragma once
// A small scene-3 world per test: an engine, a physics world, a memory progress store, an object pool and
// a traffic spawner, and hand-made templates of the kinds the pool serves. Frames are 0.02 s, one physics
// step each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "endless/car_controls.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "support/fresh_app_run.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk::testing {

inline constexpr int kTrafficLayer = layers::kTraffic;
inline constexpr float kDt = 0.02f;

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    Random::Seed(7);
    engine = std::make_unique<Engine>();

    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
    Engine::BuildScope scope(*engine);
    flyTarget = engine->CreateObject("fly target");
    flyTarget->transform().setPosition({0.0f, 0.0f, 20.0f});
    poolObject_ = engine->CreateObject("pool");
    pool = poolObject_->AddComponent<ObjectPool>();
    container = engine->CreateObject("collectables");
    pool->CollectableContainer = container;
    GameObject* s = engine->CreateObject("spawner");
    spawner = s->AddComponent<CarSpawner>();
    spawner->objectPool = pool;
  }
  void TearDown() override {
    engine.reset();
    physics.reset();
  }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  void Run(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A traffic kind: root tagged "Traffic" on the traffic layer with a 4 x 1.5 x 2 box, a body child, the
  // two blinker children, and a pooled MoveObject that flies its body to `flyTarget` when knocked away.
  ObjectTemplate Car(std::string name = "car", std::function<void(MoveObject&)> tweak = {}) {
    Ref<GameObject> target = flyTarget;
    return {std::move(name), [target, tweak](GameObject& root) {
              Engine& e = root.engine();
              root.tag = "Traffic";
              root.layer = kTrafficLayer;
              root.AddComponent<BoxCollider>()->size = {4.0f, 1.5f, 2.0f};
              GameObject* body = e.CreateObject("body", &root.transform());
              body->transform().setLocalPosition({0.0f, 0.25f, 0.0f});
              e.CreateObject("light left", &root.transform());
              e.CreateObject("light right", &root.transform());
              auto* m = root.AddComponent<MoveObject>();
              m->IsAdtoStorage = true;
              m->Body = body;
              m->target = target;
              m->layerMask = 1 << kTrafficLayer;
              if (tweak) tweak(*m);
            }};
  }
  // A lone object with a MoveObject (not from the pool), at `p`.
  MoveObject* Loose(const std::string& name, const glm::vec3& p,
                    std::function<void(MoveObject&)> tweak = {}) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->transform().setPosition(p);
    o->layer = kTrafficLayer;
    o->AddComponent<BoxCollider>()->size = {4.0f, 1.5f, 2.0f};
    auto* m = o->AddComponent<MoveObject>();
    m->layerMask = 1 << kTrafficLayer;
    if (tweak) tweak(*m);
    return m;
  }
  // Hands out one traffic copy and lets its start step run.
  MoveObject* Take() {
    GameObject* o = pool->PoolObject(pool->cars);
    return o ? o->GetComponent<MoveObject>() : nullptr;
  }
  std::vector<Ref<GameObject>>& Storage(int kind = 0) {
    return pool->cars[static_cast<size_t>(kind)].storage;
  }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  GameObject* flyTarget = nullptr;
  GameObject* poolObject_ = nullptr;
  GameObject* container = nullptr;
  ObjectPool* pool = nullptr;
  CarSpawner* spawner = nullptr;
};

}  // namespace rk::testing
