#pragma once
// A fresh engine and physics world per test, with a flat ground whose top is at y = 0 and a rickshaw-sized
// car standing on it. Frames are 0.02 s (one physics step) unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle.h"

namespace rk::testing {

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    Time::Reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    world = std::make_unique<PhysicsWorld>();
    engine->AddSystem(world.get());
    ground = Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  }
  void TearDown() override {
    engine.reset();
    world.reset();
    Vehicle::playerVehicle = nullptr;
  }

  void Step(int n = 1, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }

  GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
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

  // Fills `root` as a rickshaw: chassis box, body and vehicle.
  static Vehicle* BuildCar(GameObject& root) {
    auto* box = root.AddComponent<BoxCollider>();
    box->size = {1.3f, 0.8f, 2.4f};
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = 400.0f;
    return root.AddComponent<Vehicle>();
  }

  Vehicle* Car(const glm::vec3& position = {0, 0.9f, 0}) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("Car");
    o->transform().setPosition(position);
    return BuildCar(*o);
  }

  // A car that has settled on its wheels.
  Vehicle* SettledCar(const glm::vec3& position = {0, 0.9f, 0}) {
    Vehicle* v = Car(position);
    Step(100);
    return v;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> world;
  GameObject* ground = nullptr;
};

}  // namespace rk::testing
