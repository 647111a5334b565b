/*
 * Gives each test its own engine, filled with just the objects the run manager works on. A test
 * puts its starting values in the store, calls Build, then moves time with Frames or Run and reads
 * the outcome through the fixture's pointers. Nothing is built in SetUp, so those pointers are
 * null until Build has run. Build makes the spawner, the manager and the rickshaw in that order
 * inside one build scope and runs one frame after it closes. The engine holds the objects and the
 * fixture only borrows them, so a pointer is good only until the engine is reset.
 */
#pragma once
// A hand-built slice of scene 3 for the run manager: the audio service, the manager with its HUD texts,
// panels, letter marks, quality buttons, result texts and a camera under a rig, the revive panel with its
// Revive count-down, five lane markers on a traffic spawner, and a minimal rickshaw (CarControls with its
// "car mesh" child). Scenes 1 and 3 are registered as empty scenes so loads can be observed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/revive.h"
#include "endless/warning.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/fx/particle_effect.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/sound_service.h"
#include "shell/sound_manager.h"
#include "support/fresh_app_run.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/scroll_texture.h"

namespace rk::testing {

// The default step, in seconds. Run rounds to whole steps of it: Run(0.5) makes 30 frames.
inline constexpr double kFrame = 1.0 / 60.0;

// Stands in for the race opponent: the manager reaches it through its registered fields.
class FakeOpponent : public Component {
 public:
  bool Ismove = false;
  bool STARTRACE = false;
};

// SetUp leaves the scene unbuilt on purpose: the store has to hold the test's values before Build
// runs the first frame.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { log::set_quiet(true); }

  // Ends the engine while the fixture's other members, the store and the audio system among them,
  // are still alive.
  void TearDown() override { engine.reset(); }

  // Builds the scene slice (the store as the test set it) and runs its first frame.
  void Build() {
    // Without this reset, make_unique would construct the new engine while the old one still
    // existed, because the assignment drops the old one last.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->AddSystem(&audio);
    // Each builder creates one object with its own name, so finding "menu scene" or "endless
    // scene" tells which load ran.
    SceneManager::Register(1, "MainMenuScene", [](Engine& e) { e.CreateObject("menu scene"); });
    SceneManager::Register(3, "Endless", [](Engine& e) { e.CreateObject("endless scene"); });
    {
      Engine::BuildScope scope(*engine);
      sound = BuildSoundService(*engine, /*boot_flow=*/false);
      // Has to come before BuildManager, which copies the camera pointer made here; the other way
      // round the manager would get null.
      BuildSpawner();
      BuildManager();
      BuildCar();
    }
    engine->Frame(kFrame);
  }

  // The five markers stand 2.68 apart along z, from -5.36 to 5.36, all at x = 2. The middle one,
  // index 2, is therefore at the spot where BuildCar puts the rickshaw.
  void BuildSpawner() {
    GameObject* o = engine->CreateObject("CarSpawner");
    spawner = o->AddComponent<CarSpawner>();
    const float lanes[5] = {-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};
    for (int i = 0; i < 5; ++i) {
      GameObject* m = engine->CreateObject("lane " + std::to_string(i));
      m->transform().setPosition({2.0f, 0.0f, lanes[i]});
      spawner->candidates.push_back(m);
    }
    // The camera is a child of the rig, so each has a transform of its own to check. Spawner and
    // manager share this one camera: the spawner gets its object, the manager its Camera
    // component.
    rig = engine->CreateObject("camera rig");
    GameObject* cam = engine->CreateObject("run camera", &rig->transform());
    camera = cam->AddComponent<Camera>();
    spawner->Cam = cam;
  }

  // The active state is set before the object is wired to anything, so the first frame already
  // sees it.
  GameObject* Panel(const std::string& name, bool active) {
    GameObject* o = engine->CreateObject(name);
    o->SetActive(active);
    return o;
  }
  // Each text sits on its own root object, so showing or hiding a panel does not touch it.
  Text* Label(const std::string& name) { return engine->CreateObject(name)->AddComponent<Text>(); }

  // The chained assignments store one pointer twice, in the manager's field and in the fixture, so
  // a test checks the very object the manager switches. Only Taptoplayscreen and boostbtn start
  // active. Taptoplayscreen has no fixture member and is reached through gm.
  void BuildManager() {
    GameObject* o = engine->CreateObject("Endlessgameplaymanger");
    gm = o->AddComponent<Endlessgameplaymanger>();
    gm->playercamera = camera;
    gm->gameUI = gameUI = Panel("gameUI", false);
    gm->optionsPanel = optionsPanel = Panel("optionsPanel", false);
    gm->loading = loading = Panel("loading", false);
    gm->Taptoplayscreen = Panel("Taptoplayscreen", true);
    gm->Fun = Fun = Panel("Fun", false);
    gm->Train = Train = Panel("Train", false);
    gm->conswarning = conswarning = Panel("conswarning", false);
    gm->trainwaring = trainwaring = Panel("trainwaring", false);
    gm->checkpointmsg = checkpointmsg = Panel("checkpointmsg", false);
    gm->gameOverPanel = gameOverPanel = Panel("gameOverPanel", false);
    gm->Rateus = Rateus = Panel("Rateus", false);
    gm->finsihparticle = finsihparticle = Panel("finsihparticle", false);
    gm->cointoanimate = cointoanimate = Panel("cointoanimate", false);
    boostbtn = Panel("boostbtn", true);
    boostbtn->AddComponent<Button>();
    // A child with an active flag of its own, kept in boostChild so it can be checked apart from
    // the button.
    boostChild = engine->CreateObject("boost glow", &boostbtn->transform());
    gm->boostbtn = boostbtn;
    // Both panels get the same two children, result first and then announcement. The children are
    // switched off themselves, so activating the panel alone shows neither.
    for (const char* name : {"Youwin", "Youlose"}) {
      GameObject* p = Panel(name, false);
      engine->CreateObject(std::string(name) + " result", &p->transform())->SetActive(false);
      engine->CreateObject(std::string(name) + " announcement", &p->transform())->SetActive(false);
      (std::string(name) == "Youwin" ? Youwin : Youlose) = p;
    }
    gm->Youwin = Youwin;
    gm->Youlose = Youlose;

    countDownText = Label("countDownText");
    // This field and distanceText take the object, not the Text; the fixture keeps the Text so
    // that tests can read the string.
    gm->countDownText = &countDownText->gameObject();
    distanceText = Label("distanceText");
    gm->distanceText = &distanceText->gameObject();
    gm->fuelvalue = fuelvalue = Label("fuelvalue");
    gm->boosttext = boosttext = Label("boosttext");
    gm->coinstext = coinstext = Label("coinstext");
    gm->coinscollectedtxt = coinscollectedtxt = Label("coinscollectedtxt");
    gm->distancecoinstxt = distancecoinstxt = Label("distancecoinstxt");
    gm->Totalrewardtxt = Totalrewardtxt = Label("Totalrewardtxt");
    gm->Gamerewardtxt = Gamerewardtxt = Label("Gamerewardtxt");
    gm->countersound = engine->CreateObject("countersound")->AddComponent<AudioSource>();
    gm->checkpointparticle = engine->CreateObject("checkpointparticle")->AddComponent<ParticleEffect>();
    gm->Road = road = engine->CreateObject("Road")->AddComponent<MoveObject>();
    road->car = false;
    road->Road = true;  // the road mover is never recycled

    // Fixture and manager lists are filled in step, so index i names the same object in both. The
    // same holds for the quality buttons below.
    for (int i = 0; i < 3; ++i) {
      letters.push_back(Panel("letter " + std::to_string(i), false));
      gm->letters.push_back(letters.back());
    }
    for (int i = 0; i < 3; ++i) {
      qualitybtn.push_back(engine->CreateObject("quality " + std::to_string(i))->AddComponent<Button>());
      gm->qualitybtn.push_back(qualitybtn.back());
    }

    revivepanel = Panel("revivepanel", false);
    revive = revivepanel->AddComponent<Revive>();
    // The label is not a child of the revive panel, so the panel's active state does not reach it.
    revive->countdowntxt = reviveText = Label("countdowntxt");
    gm->revivepanel = revivepanel;
  }

  void BuildCar() {
    GameObject* o = engine->CreateObject("Player");
    o->tag = "Player";
    o->transform().setPosition({2.0f, 0.0f, 0.0f});
    GameObject* mesh = engine->CreateObject("car mesh", &o->transform());
    // Taking the component's own constant puts the mesh exactly at its rest position, even if that
    // value is changed later.
    mesh->transform().setLocalPosition(CarControls::kMeshRest);
    car = o->AddComponent<CarControls>();
    car->Vibrater = mesh->AddComponent<Animator>();
    car->Jet = Panel("Jet", false);
  }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  // Frames for `seconds` at `dt` (real time; game time too unless paused).
  void Run(double seconds, double dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

  RecordingAudioBackend& rec() { return Audio::recorder(); }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  // Declared before engine, and so destroyed after it, because the engine is given only its
  // address.
  AudioSystem audio;
  std::unique_ptr<Engine> engine;
  SoundManager* sound = nullptr;
  CarSpawner* spawner = nullptr;
  GameObject* rig = nullptr;
  Camera* camera = nullptr;
  Endlessgameplaymanger* gm = nullptr;
  CarControls* car = nullptr;
  GameObject *gameUI = nullptr, *optionsPanel = nullptr, *loading = nullptr, *Fun = nullptr, *Train = nullptr;
  GameObject *conswarning = nullptr, *trainwaring = nullptr, *checkpointmsg = nullptr,
             *gameOverPanel = nullptr;
  GameObject *Rateus = nullptr, *finsihparticle = nullptr, *cointoanimate = nullptr, *boostbtn = nullptr;
  GameObject *boostChild = nullptr, *Youwin = nullptr, *Youlose = nullptr, *revivepanel = nullptr;
  Text *countDownText = nullptr, *distanceText = nullptr, *fuelvalue = nullptr, *boosttext = nullptr;
  Text *coinstext = nullptr, *coinscollectedtxt = nullptr, *distancecoinstxt = nullptr;
  Text *Totalrewardtxt = nullptr, *Gamerewardtxt = nullptr, *reviveText = nullptr;
  MoveObject* road = nullptr;
  Revive* revive = nullptr;
  std::vector<GameObject*> letters;
  std::vector<Button*> qualitybtn;
};

}  // namespace rk::testing
