#include "app/game_app.h"

#include <charconv>

#include "app/autopilot.h"
#include "app/data_dir.h"
#include "app/frame_listener.h"
#include "app/replay.h"
#include "platform/adsdk/ad_overlay.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/app_settings.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/ads_service.h"
#include "scenes/game_scenes.h"
#include "scenes/persistent_services.h"

namespace rk {

struct GameApp::Services {
  std::unique_ptr<ProgressStore> store;
  std::unique_ptr<Engine> engine;
  // Installed in frame order: input first, the UI after it (it replays this frame's pointer events).
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UISystem> ui;
  // After input and UI: the fixed steps of a frame come after its input phase.
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
  // The ad SDK on the simulated network; its events are handed over before input, and it goes after the
  // engine (the ad service's handles leave it as the engine destroys them).
  std::unique_ptr<AdSdk> ads;
};

GameApp::GameApp(const HostOptions& options)
    : options_(options), data_dir_(ResolveDataDir(options.data_dir)) {
  if (options_.autopilot) {
    autopilot_ = std::make_unique<Autopilot>();
    listeners_.push_back(autopilot_.get());
  }
  if (!options_.record.empty()) {
    recorder_ = std::make_unique<ReplayRecorder>(options_.record, options_);
    listeners_.push_back(recorder_.get());
  }
}

GameApp::~GameApp() {
  Stop();
  if (recorder_ && !recorder_->Finish()) log::error(recorder_->error());
}

void GameApp::AddFrameListener(FrameListener* listener) { listeners_.push_back(listener); }

void GameApp::RemoveFrameListener(FrameListener* listener) { std::erase(listeners_, listener); }

bool GameApp::Start() {
  services_ = std::make_unique<Services>();
  std::string error;
  if (!EnsureDataDir(data_dir_, &error)) log::error(error);
  services_->store = OpenSqliteStore(data_dir_ / "progress.db");
  ProgressPrefs::store = services_->store.get();
  for (FrameListener* l : listeners_) l->BeforeFirstScene(*this);

  Random::Seed(options_.seed);
  if (!options_.clock.empty()) {
    if (auto t = WallClock::ParseIso(options_.clock)) WallClock::Pin(*t);
  }
  AppRun::Begin();
  Input::Reset();
  Audio::Reset();
  Analytics::Clear();
  Analytics::SetDataDirectory(data_dir_);
  Device::Reset();
  Device::SetHeadless(options_.headless);
  if (options_.online) Device::SetOnlineOverride(*options_.online);
  if (options_.device_api) Device::SetApiLevel(*options_.device_api);
  if (options_.device_model) Device::SetModelOverride(*options_.device_model);
  if (options_.device_memory) Device::SetMemoryOverride(*options_.device_memory);

  services_->engine = std::make_unique<Engine>();
  Engine& e = *services_->engine;
  services_->ads = std::make_unique<AdSdk>(
      e, std::make_unique<SimulatedAdNetwork>(AdNetworkSettings(/*auto_viewer=*/options_.headless)));
  // Headless runs are on simulated time: each network answer lands on its due frame (replays match).
  services_->ads->SetLockstep(options_.headless);
  e.AddSystem(services_->ads.get());
  services_->input = std::make_unique<InputSystem>();
  services_->ui = std::make_unique<UISystem>(e, *services_->input);
  services_->physics = std::make_unique<PhysicsWorld>();
  services_->audio = std::make_unique<AudioSystem>();
  e.AddSystem(services_->input.get());
  e.AddSystem(services_->ui.get());
  e.AddSystem(services_->physics.get());
  e.AddSystem(services_->audio.get());
  RegisterGameScenes(e);
  RegisterAdsService();
  CreateAdOverlay(e);
  // The store's write-ahead log is folded in at scene loads, never inside a write.
  SceneManager::OnSceneLoaded([store = services_->store.get()](int) { store->Checkpoint(); });

  int first = 0;
  if (!options_.scene.empty()) {
    const std::string& s = options_.scene;
    int index = -1;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    const SceneInfo* info = (ec == std::errc() && ptr == s.data() + s.size()) ? SceneManager::Lookup(index)
                                                                              : SceneManager::Lookup(s);
    if (!info) {
      log::error("no scene " + s);
      return false;
    }
    first = info->index;
    // Started elsewhere than the boot: the app-wide services exist as a normal boot leaves them.
    if (first != 0) CreatePersistentServices(e);
  }
  return e.LoadSceneNow(first);
}

void GameApp::Frame(double real_dt) {
  for (FrameListener* l : listeners_) l->BeforeFrame(*this, real_dt);
  services_->engine->Frame(real_dt);
  for (FrameListener* l : listeners_) l->AfterFrame(*this, real_dt);
}

void GameApp::Stop() {
  if (!services_) return;
  for (FrameListener* l : listeners_) l->BeforeStop(*this);
  // Colliders leave the physics world as the engine destroys them: the world goes after the engine.
  services_->engine.reset();
  services_->physics.reset();
  services_->ui.reset();
  services_->input.reset();
  services_->audio.reset();
  services_->ads.reset();
  if (services_->store) services_->store->Checkpoint();
  ProgressPrefs::store = nullptr;
  services_.reset();
}

Engine& GameApp::engine() { return *services_->engine; }
ProgressStore& GameApp::store() { return *services_->store; }
InputSystem& GameApp::input() { return *services_->input; }
UISystem& GameApp::ui() { return *services_->ui; }

}  // namespace rk
