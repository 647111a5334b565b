/*
 * Puts the static settings into a known state, builds an engine on top of them and fills it with
 * objects for tests that derive from the fixture. The helpers create each object in that engine
 * and return a raw pointer to the component, to be used before TearDown destroys the engine.
 * Settings and screen size outlive a test, so both ends of it set them.
 */
#pragma once
// A fresh engine per test with helpers that build a camera, a light and primitives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace rk::testing {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    RenderSettings::Reset();
    QualitySettings::Reset();
    // Has to follow the Reset, which would undo it. A test that needs another level sets it
    // itself.
    QualitySettings::SetQualityLevel(5);
    Screen::width = 320;
    Screen::height = 180;
    Screen::currentResolution = {320, 180, 60};
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The engine goes first, while the settings it ran with are still in place.
    engine.reset();
    QualitySettings::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Screen::currentResolution = {};
  }

  Camera* AddCamera(const std::string& name, glm::vec3 position, glm::vec3 euler_degrees = {0, 0, 0}) {
    GameObject* o = engine->CreateObject(name);
    o->tag = "MainCamera";
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler_degrees);
    return o->AddComponent<Camera>();
  }
  Light* AddSun(glm::vec3 euler_degrees = {50, 30, 0}) {
    GameObject* o = engine->CreateObject("Sun");
    o->transform().setEulerAngles(euler_degrees);
    return o->AddComponent<Light>();
  }
  MeshRenderer* AddShape(const std::string& name, MeshShape shape, glm::vec3 position, glm::vec4 color,
                         glm::vec3 scale = {1, 1, 1}) {
    GameObject* o = engine->CreateObject(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->color = color;
    return m;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace rk::testing
