#pragma once
// One run of the game: the engine, the app-wide services and the scenes. Every service of a run is made
// here, in one place and in frame order (see Services in game_app.cpp): the progress store, the analytics
// log, the device, the input and UI systems, physics, the audio system and the sound output. A host loop
// (app/host_loop.h) drives it frame by frame; Stop then Start is a new app run on the same data directory,
// from the same clean state a new process has (app-run statics reset through AppRun).
#include <cstdint>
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
class CareerAutopilot;
class AudioBackend;
class ControlRouter;
class Gamepads;

// Where the game's sound goes besides the recorder every run keeps (scenarios hear what played).
enum class SoundOutput { Recorder, Speakers };

class GameApp {
 public:
  explicit GameApp(const HostOptions& options, SoundOutput sound = SoundOutput::Recorder);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Creates the services and loads the first scene (the boot scene, or --scene with the services a normal
  // boot leaves in place). False when the scene is unknown; start_error() then names the valid ones.
  bool Start();
  void Frame(double real_dt);
  // Saves what must be saved and tears the run down (the store stays on disk).
  void Stop();
  const std::string& start_error() const { return start_error_; }
  // Counts the Starts: a host that holds on to a service (the window's input) takes the new one when it
  // changes.
  uint64_t generation() const { return generation_; }

  // The window gained or lost the focus (or was minimised). Losing it during a run presses the on-screen
  // pause button, as the player would; coming back leaves the pause to the player.
  void SetFocused(bool focused);
  bool focused() const { return focused_; }

  Engine& engine();
  ProgressStore& store();
  InputSystem& input();
  UISystem& ui();
  // The player's keys and pads turned into the game's input (platform/controls).
  ControlRouter& controls();
  // The pads (SDL's game controllers), opened on first use and then read every frame before the engine's
  // frame; null, with the reason, when SDL cannot open them. The desktop host opens them at once.
  Gamepads* OpenPads(std::string* error);
  // Reads the pads now (a scenario's pad command takes effect at once).
  void PollPads();
  const std::filesystem::path& data_dir() const { return data_dir_; }
  const HostOptions& options() const { return options_; }

  // Host-side code called around every frame (app/frame_listener.h); not owned, kept across restarts.
  void AddFrameListener(FrameListener* listener);
  void RemoveFrameListener(FrameListener* listener);
  // The recorder of --record (it writes the file when the app is destroyed), or null.
  ReplayRecorder* recorder() { return recorder_.get(); }
  // The autopilot of --autopilot, or null.
  Autopilot* autopilot() { return autopilot_.get(); }
  // The autopilot of --autopilot on the open map (scene 2), or null.
  CareerAutopilot* careerAutopilot() { return career_autopilot_.get(); }

 private:
  struct Services;
  void OpenStore();
  HostOptions options_;
  SoundOutput sound_;
  std::filesystem::path data_dir_;
  std::unique_ptr<Services> services_;
  bool pads_wanted_ = false;  // the pads are opened again at every Start once they were asked for
  // Opened once for the process (the sound device outlives restarts), when the output is the speakers.
  std::unique_ptr<AudioBackend> speakers_;
  std::vector<FrameListener*> listeners_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<CareerAutopilot> career_autopilot_;
  std::string start_error_;
  uint64_t generation_ = 0;
  bool focused_ = true;
  bool data_dir_usable_ = false;
  bool data_dir_reported_ = false;  // its problems are said once per process, not at every restart
};

}  // namespace rk
