#pragma once
// An engine with the input and UI systems installed on a 1280 x 720 screen, and builders for UI trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/core_fixture.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rk::testing {

class UiTest : public CoreTest {
 public:
  // Case tables build scenes through the fixture.
  using CoreTest::engine;

 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Screen::width = 1280;
    Screen::height = 720;
    Input::Reset();
    input = std::make_unique<InputSystem>();
    AttachUi();
  }
  // A UI system for the engine on the fixture's input, both added to the engine (the input first). A
  // case of a table that makes its own engine attaches it again.
  void AttachUi() {
    ui = std::make_unique<UISystem>(*engine, *input);
    engine->AddSystem(input.get());
    engine->AddSystem(ui.get());
  }
  void TearDown() override {
    CoreTest::TearDown();
    ui.reset();
    input.reset();
    Input::Reset();
  }

 public:
  GameObject* MakeCanvas(const std::string& name, int sorting_order = 0) {
    GameObject* o = engine->CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sorting_order;
    o->AddComponent<RectTransform>();
    return o;
  }
  // An element centred at `centre` of its parent's rect (bottom-left origin, reference units).
  GameObject* MakeElement(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    GameObject* o = engine->CreateObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>()->SetFixed({0.0f, 0.0f}, centre, size);
    return o;
  }
  Image* MakeImage(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    return MakeElement(name, parent, centre, size)->AddComponent<Image>();
  }
  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size,
                     int* clicks) {
    GameObject* o = MakeElement(name, parent, centre, size);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Canvas reference point -> host pixels (top-left origin) on the current screen.
  glm::vec2 HostPixels(glm::vec2 canvas_point) const {
    const float s = CurrentCanvas().scale;
    return {canvas_point.x * s, static_cast<float>(Screen::height) - canvas_point.y * s};
  }
  void Press(glm::vec2 p) {
    const glm::vec2 h = HostPixels(p);
    input->PointerDown(h.x, h.y);
  }
  void Move(glm::vec2 p) {
    const glm::vec2 h = HostPixels(p);
    input->PointerMove(h.x, h.y);
  }
  void Release(glm::vec2 p) {
    const glm::vec2 h = HostPixels(p);
    input->PointerUp(h.x, h.y);
  }
  void Frame() { engine->Frame(1.0 / 60.0); }

  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UISystem> ui;
};

}  // namespace rk::testing
