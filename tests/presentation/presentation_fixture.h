#pragma once
// A bare scene per test: an engine with a physics world on a fresh app run (memory store, quiet log).
// Frames are 1/60 s unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "support/fresh_app_run.h"

namespace rk::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
  }
  void TearDown() override {
    engine.reset();
    physics.reset();
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  GameObject* Object(const std::string& name, glm::vec3 at = glm::vec3(0.0f), Transform* parent = nullptr) {
    GameObject* o = engine->CreateObject(name, parent);
    o->transform().setPosition(at);
    return o;
  }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace rk::testing
