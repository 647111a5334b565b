#pragma once
// A fresh engine with a physics world per test; one fixed step (0.02 s) per frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rk::testing {

// Writes "receiver:Event:other" lines for contact callbacks, and runs optional reactions to them.
class ContactRecorder : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::function<void(Collider&)> on_enter, on_exit;
  std::function<void(const Collision&)> on_collision;
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override {
    note("Enter", other);
    if (on_enter) on_enter(other);
  }
  void OnTriggerExit(Collider& other) override {
    note("Exit", other);
    if (on_exit) on_exit(other);
  }
  void OnCollisionEnter(const Collision& c) override {
    note("Collision", *c.collider);
    collisions.push_back(c);
    if (on_collision) on_collision(c);
  }

 private:
  void note(const char* what, Collider& other) {
    if (journal) journal->push_back(gameObject().name + ":" + what + ":" + other.gameObject().name);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    engine = std::make_unique<Engine>();
    world = std::make_unique<PhysicsWorld>();
    engine->AddSystem(world.get());
    ContactRecorder::journal = &journal;
  }
  void TearDown() override {
    engine.reset();
    world.reset();
    ContactRecorder::journal = nullptr;
  }

  // Starts over on a fresh, empty world with the given broadphase.
  void UseBroadphase(Broadphase broadphase) {
    engine->RemoveSystem(world.get());
    world.reset();
    PhysicsOptions options;
    options.broadphase = broadphase;
    world = std::make_unique<PhysicsWorld>(options);
    engine->AddSystem(world.get());
  }
  // Scattered, turned boxes and balls (every fourth a ball) over x -60..60, y -4..4, z -8..8, drawn from
  // `next`; `each(i, object)` runs on each before it is turned.
  template <class Next, class Each>
  std::vector<GameObject*> Scatter(int count, Next& next, Each&& each) {
    std::vector<GameObject*> shapes;
    for (int i = 0; i < count; ++i) {
      const glm::vec3 p(next(-60, 60), next(-4, 4), next(-8, 8));
      GameObject* o = i % 4 == 3 ? Ball("ball", p, next(0.3f, 1.5f))
                                 : Box("box", p, {next(0.5f, 5.0f), next(0.5f, 2.0f), next(0.5f, 2.0f)});
      each(i, o);
      o->transform().setEulerAngles({0, next(0, 360), 0});
      shapes.push_back(o);
    }
    return shapes;
  }

  // One frame of 0.02 s: exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(0.02);
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                  bool trigger = false, int layer = 0) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->layer = layer;
    o->transform().setPosition(position);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  GameObject* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                   bool trigger = false) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    o->transform().setPosition(position);
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return o;
  }
  static ContactRecorder* Record(GameObject* o) { return o->AddComponent<ContactRecorder>(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> world;
  std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

// A repeatable stream of numbers for scattered scenes: `next(lo, hi)` is uniform in [lo, hi).
class ScatterRandom {
 public:
  explicit ScatterRandom(uint32_t seed) : seed_(seed) {}
  float operator()(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t seed_;
};

// Test names for suites run on both broadphases.
inline std::string BroadphaseName(const ::testing::TestParamInfo<Broadphase>& info) {
  return info.param == Broadphase::AxisSweep ? "AxisSweep" : "Dbvt";
}

}  // namespace rk::testing
