#pragma once
// A hand-built slice of scene 3 for the lane runner: five lane markers on the traffic spawner, the run
// manager with its steering arrows and revive panel, the vehicle with its "car mesh" child, a crash target,
// a physics world, and a scripted pointer (InputSystem + UISystem). Screen 1280 wide: the left half is
// x < 640, the right half x > 640.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "support/fresh_app_run.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk::testing {

inline constexpr float kLanes[5] = {-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kLeftX = 300.0f;    // pointer x in the left half
inline constexpr float kRightX = 1000.0f;  // pointer x in the right half
inline constexpr float kMiddleX = 640.0f;  // exactly on the split

class CarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    Screen::width = 1280;
    Screen::height = 720;
    engine = std::make_unique<Engine>();

    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
    input = std::make_unique<InputSystem>();
    engine->AddSystem(input.get());
    ui = std::make_unique<UISystem>(*engine, *input);
    engine->AddSystem(ui.get());
    Build();
    engine->Frame(kFrame);  // creation and start of everything
    // A running run: countdown over, steering on, run counters at their start values.
    Endlessgameplaymanger::count = false;
    Endlessgameplaymanger::gameOver = false;
    Endlessgameplaymanger::distance = 0.0f;
    Endlessgameplaymanger::coins = 50.0f;
    Endlessgameplaymanger::fuel = 100.0f;
    Endlessgameplaymanger::boostcount = 0;
    car->isControl = true;
    car->highSpeed = 7;
    ScrollTexture::scrollSpeed = 7.0f;
    SetCarPosition({2.0f, 0.0f, 0.0f});
  }

  void TearDown() override {
    engine.reset();
    ui.reset();
    input.reset();
    physics.reset();
  }

  void Build() {
    Engine::BuildScope scope(*engine);
    GameObject* spawnerObject = engine->CreateObject("CarSpawner");
    spawner = spawnerObject->AddComponent<CarSpawner>();
    for (int i = 0; i < 5; ++i) {
      GameObject* m = engine->CreateObject("lane " + std::to_string(i));
      m->transform().setPosition({2.0f, 0.0f, kLanes[i]});
      markers[i] = m;
      spawner->candidates.push_back(m);
    }

    GameObject* managerObject = engine->CreateObject("Endlessgameplaymanger");
    manager = managerObject->AddComponent<Endlessgameplaymanger>();
    GameObject* left = engine->CreateObject("LEFT");
    GameObject* right = engine->CreateObject("RIGHT");
    manager->LEFT = left->AddComponent<Image>();
    manager->RIGHT = right->AddComponent<Image>();
    manager->LEFT->raycastTarget = false;
    manager->RIGHT->raycastTarget = false;
    revivePanel = engine->CreateObject("revivepanel");
    revivePanel->SetActive(false);
    manager->revivepanel = revivePanel;

    crashTarget = engine->CreateObject("crash target");
    crashTarget->transform().setPosition({3.0f, 0.0f, 3.0f});

    carObject = engine->CreateObject("Player");
    carObject->tag = "Player";
    carObject->AddComponent<BoxCollider>()->size = {1.0f, 1.5f, 1.0f};
    mesh = engine->CreateObject("car mesh", &carObject->transform());
    mesh->transform().setLocalPosition(CarControls::kMeshRest);
    vibrater = mesh->AddComponent<Animator>();
    vibrater->AddState("default", 1.0f, true);
    vibrater->AddState("vibration", 0.5f);
    car = carObject->AddComponent<CarControls>();
    car->Vibrater = vibrater;
    car->target = crashTarget;
    car->movespeed = 1.0f;
    car->LeftmoveRange = 5.36f;
    car->RightmoveRange = 5.36f;
  }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  // Frames for `seconds` of game time at `dt`.
  void Run(double seconds, double dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

  float CarZ() const { return carObject->transform().position().z; }
  void SetCarPosition(const glm::vec3& p) {
    carObject->transform().setPosition(p);
    car->FindTarget();
  }
  void SetCarZ(float z) {
    glm::vec3 p = carObject->transform().position();
    p.z = z;
    SetCarPosition(p);
  }

  // Presses (and keeps holding) the pointer at pixel x, mid-height.
  void Press(float x) { input->PointerDown(x, 360.0f); }
  void Release() { input->PointerUp(); }

  // A solid object on the vehicle's path at lateral z, tagged `tag`, optionally a traffic vehicle whose
  // own motion is switched off (the ray reads its flags only).
  GameObject* Obstacle(float z, const char* tag, bool traffic) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(std::string(tag) + " ahead");
    o->tag = tag;
    o->transform().setPosition({0.9f, 0.0f, z});
    o->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
    if (traffic) o->AddComponent<MoveObject>()->setEnabled(false);
    return o;
  }

  // A pool (object "ObjectPool", also in poolObject) of one kind, `kind`, with one copy made before the
  // first frame: a traffic vehicle (a 1 x 2 x 1 box) whose MoveObject parks it again, `dress` setting the
  // rest of its flags. Called inside a BuildScope.
  ObjectPool* PoolOfOneKind(const std::string& kind, std::function<void(MoveObject&)> dress = {}) {
    poolObject = engine->CreateObject("ObjectPool");
    ObjectPool* p = poolObject->AddComponent<ObjectPool>();
    p->AddKind(ObjectTemplate{kind,
                              [dress](GameObject& root) {
                                root.tag = "Traffic";
                                root.AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
                                MoveObject* m = root.AddComponent<MoveObject>();
                                m->IsAdtoStorage = true;
                                if (dress) dress(*m);
                              }},
               1);
    return p;
  }

  // Hits the traffic vehicle ahead in lateral position z (one frame), then takes it off the road.
  MoveObject* HitTrafficAt(float z) {
    GameObject* traffic = Obstacle(z, "Traffic", true);
    SetCarZ(z);
    Frames(1);
    traffic->SetActive(false);
    return traffic->GetComponent<MoveObject>();
  }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UISystem> ui;
  CarSpawner* spawner = nullptr;
  GameObject* markers[5] = {};
  Endlessgameplaymanger* manager = nullptr;
  GameObject* revivePanel = nullptr;
  GameObject* crashTarget = nullptr;
  GameObject* carObject = nullptr;
  GameObject* mesh = nullptr;
  Animator* vibrater = nullptr;
  CarControls* car = nullptr;
  GameObject* poolObject = nullptr;  // PoolOfOneKind's
};

}  // namespace rk::testing
