#pragma once
// One run of the game: the engine, the app-wide services (store, physics, input, UI, audio, analytics,
// device) and the scenes. The desktop and headless hosts both drive it frame by frame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host_options.h"

namespace rk {

class Engine;
class ProgressStore;
class InputSystem;
class UISystem;
class FrameListener;
class ReplayRecorder;
class Autopilot;

class GameApp {
 public:
  explicit GameApp(const HostOptions& options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Creates the services and loads the first scene (the boot scene, or --scene with the services a normal
  // boot leaves in place). False, with the reason logged, when the scene is unknown.
  bool Start();
  void Frame(double real_dt);
  // Saves what must be saved and tears the run down (the store stays on disk).
  void Stop();

  Engine& engine();
  ProgressStore& store();
  InputSystem& input();
  UISystem& ui();
  const std::filesystem::path& data_dir() const { return data_dir_; }
  const HostOptions& options() const { return options_; }

  // Host-side code called around every frame (app/frame_listener.h); not owned, kept across restarts.
  void AddFrameListener(FrameListener* listener);
  void RemoveFrameListener(FrameListener* listener);
  // The recorder of --record (it writes the file when the app is destroyed), or null.
  ReplayRecorder* recorder() { return recorder_.get(); }
  // The autopilot of --autopilot, or null.
  Autopilot* autopilot() { return autopilot_.get(); }

 private:
  struct Services;
  HostOptions options_;
  std::filesystem::path data_dir_;
  std::unique_ptr<Services> services_;
  std::vector<FrameListener*> listeners_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<Autopilot> autopilot_;
};

}  // namespace rk
