#include "app/game_app.h"

#include <fmt/format.h>

#include <charconv>

#include "app/autopilot.h"
#include "app/autopilot_career.h"
#include "app/data_dir.h"
#include "app/frame_listener.h"
#include "app/replay.h"
#include "platform/adsdk/ad_overlay.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio_sdl/sdl_audio_backend.h"
#include "platform/controls/control_bindings.h"
#include "platform/controls/control_router.h"
#include "platform/core/app_settings.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/frame_rate_governor.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_system.h"
#include "platform/window/gamepads.h"
#include "scenes/ads_service.h"
#include "scenes/career_scene.h"
#include "scenes/endless_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/persistent_services.h"

namespace rk {
namespace {

// The on-screen buttons that pause a run, pressed when the window loses the focus.
constexpr const char* kPauseButtons[] = {endless_ui::kPause};

// The on-screen controls the keys and pads press, by the names the scenes give them.
void WireControls(ControlRouter& c) {
  c.SetHoldButton(ControlAction::Left, career_ui::kLeft);
  c.SetHoldButton(ControlAction::Right, career_ui::kRight);
  c.SetHoldButton(ControlAction::Gas, career_ui::kGas);
  c.SetHoldButton(ControlAction::Brake, career_ui::kBrake);
  c.SetHoldButton(ControlAction::Horn, career_ui::kHorn);
  c.SetClickButton(ControlAction::Pause, endless_ui::kPause);
}

// The scenes a --scene may name, for the message when it names none of them.
std::string SceneList() {
  std::string list;
  for (int i = 0; i < 100; ++i)
    if (const SceneInfo* info = SceneManager::Lookup(i))
      list += fmt::format("{}{} \"{}\"", list.empty() ? "" : ", ", info->index, info->name);
  return list;
}

}  // namespace

// The services of one app run, made by Start in this order. Outside the engine: the store (it holds what
// the statics reset next may read), the app-run statics, analytics, the device and the sound output. Then
// the engine and its systems in frame order: the ad SDK on the simulated network (its events are handed
// over before input; it asks the device for the model and the network), input, the UI (it replays this
// frame's pointer events), physics (the fixed steps come after the input phase), audio. Stop takes them
// down engine first: colliders leave the physics world and the ad service's handles leave the SDK as the
// engine destroys them.
struct GameApp::Services {
  std::unique_ptr<ProgressStore> store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AdSdk> ads;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UISystem> ui;
  std::unique_ptr<ControlRouter> controls;
  std::unique_ptr<Gamepads> pads;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
};

GameApp::GameApp(const HostOptions& options, SoundOutput sound)
    : options_(options), sound_(sound), data_dir_(ResolveDataDir(options.data_dir)) {
  if (options_.autopilot || options_.autopilot_seek) {
    AutopilotSettings settings;
    settings.seek = options_.autopilot_seek;
    autopilot_ = std::make_unique<Autopilot>(settings);
    listeners_.push_back(autopilot_.get());
    CareerAutopilotSettings career;
    career.obeyLights = !options_.autopilotRunsLights;
    career_autopilot_ = std::make_unique<CareerAutopilot>(career);
    listeners_.push_back(career_autopilot_.get());
  }
  if (!options_.record.empty()) {
    recorder_ = std::make_unique<ReplayRecorder>(options_.record, options_);
    listeners_.push_back(recorder_.get());
  }
}

GameApp::~GameApp() {
  Stop();
  if (recorder_ && !recorder_->Finish()) log::error(recorder_->error());
  Audio::recorder().SetForward(nullptr);
}

void GameApp::AddFrameListener(FrameListener* listener) { listeners_.push_back(listener); }

void GameApp::RemoveFrameListener(FrameListener* listener) { std::erase(listeners_, listener); }

void GameApp::OpenStore() {
  std::string error, warning;
  const bool usable = EnsureDataDir(data_dir_, &error, &warning);
  if (!data_dir_reported_) {
    if (!usable)
      log::error(error + "; progress and analytics are kept in memory and lost when the game ends");
    if (!warning.empty()) log::warn(warning);
    data_dir_reported_ = true;
  }
  data_dir_usable_ = usable;
  services_->store = usable ? OpenSqliteStore(data_dir_ / "progress.db") : OpenMemoryStore();
}

bool GameApp::Start() {
  ++generation_;
  start_error_.clear();
  focused_ = true;
  services_ = std::make_unique<Services>();
  OpenStore();
  ProgressPrefs::store = services_->store.get();
  for (FrameListener* l : listeners_) l->BeforeFirstScene(*this);

  Random::Seed(options_.seed);
  if (!options_.clock.empty()) {
    if (auto t = WallClock::ParseIso(options_.clock)) WallClock::Pin(*t);
  }
  // Every static that lives for one app run starts as in a new process (input, audio, analytics, device,
  // tweens, the flags the game hands between scenes): each registered its reset with AppRun.
  AppRun::Begin();
  Analytics::SetDataDirectory(data_dir_usable_ ? data_dir_ : std::filesystem::path());
  Device::SetHeadless(options_.headless);
  if (options_.online) Device::SetOnlineOverride(*options_.online);
  if (options_.device_api) Device::SetApiLevel(*options_.device_api);
  if (options_.device_model) Device::SetModelOverride(*options_.device_model);
  if (options_.device_memory) Device::SetMemoryOverride(*options_.device_memory);
  if (sound_ == SoundOutput::Speakers) {
    if (!speakers_) speakers_ = std::make_unique<SdlAudioBackend>();
    Audio::recorder().SetForward(speakers_.get());
    speakers_->SetListenerPaused(AudioListener::pause);
    AudioMixer::main().SendGains();
  }

  services_->engine = std::make_unique<Engine>();
  Engine& e = *services_->engine;
  services_->ads = std::make_unique<AdSdk>(
      e, std::make_unique<SimulatedAdNetwork>(AdNetworkSettings(/*auto_viewer=*/options_.headless)));
  // Headless runs are on simulated time: each network answer lands on its due frame (replays match).
  services_->ads->SetLockstep(options_.headless);
  e.AddSystem(services_->ads.get());
  services_->input = std::make_unique<InputSystem>();
  services_->ui = std::make_unique<UISystem>(e, *services_->input);
  services_->controls = std::make_unique<ControlRouter>(e, *services_->input, *services_->ui);
  WireControls(*services_->controls);
  services_->controls->onHold = [this](const std::string& button, bool down) {
    if (recorder_) recorder_->Command((down ? "hold " : "release ") + button);
  };
  ControlBindings::current().Load(*services_->store);
  // The player's frame-rate switch of the Setting screen (absent = on).
  AdaptiveFrameRate::enabled = services_->store->GetInt(kAdaptiveFrameRateKey, 1) != 0;
  if (pads_wanted_) {
    std::string error;
    services_->pads = Gamepads::Open(data_dir_, &error);
    if (!services_->pads) log::warn("pads: " + error);
  }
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
      start_error_ = "no scene \"" + s + "\"; the scenes are " + SceneList();
      return false;
    }
    first = info->index;
    // Started elsewhere than the boot: the app-wide services exist as a normal boot leaves them.
    if (first != 0) CreatePersistentServices(e);
  }
  return e.LoadSceneNow(first);
}

ControlRouter& GameApp::controls() { return *services_->controls; }

Gamepads* GameApp::OpenPads(std::string* error) {
  if (!services_) return nullptr;
  if (!services_->pads) {
    pads_wanted_ = true;
    services_->pads = Gamepads::Open(data_dir_, error);
  }
  return services_->pads.get();
}

void GameApp::PollPads() {
  if (services_ && services_->pads) services_->pads->Poll(*services_->controls);
}

void GameApp::Frame(double real_dt) {
  PollPads();
  for (FrameListener* l : listeners_) l->BeforeFrame(*this, real_dt);
  services_->engine->Frame(real_dt);
  for (FrameListener* l : listeners_) l->AfterFrame(*this, real_dt);
}

void GameApp::SetFocused(bool focused) {
  const bool lost = focused_ && !focused;
  focused_ = focused;
  if (!lost || !services_) return;
  // What was held when the focus went is let go: its releases would go to another window.
  services_->controls->ReleaseAll();
  services_->input->ReleaseAll();
  // A button that is not on screen (no run, already paused) is not pressed: Click refuses it.
  for (const char* name : kPauseButtons)
    if (services_->ui->Click(name, nullptr)) return;
}

void GameApp::Stop() {
  if (!services_) return;
  for (FrameListener* l : listeners_) l->BeforeStop(*this);
  // Colliders leave the physics world as the engine destroys them: the world goes after the engine.
  services_->engine.reset();
  services_->physics.reset();
  services_->pads.reset();
  services_->controls.reset();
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
