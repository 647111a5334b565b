#pragma once
// The one loop of every host: the desktop game, the headless runner and the replay player run the same
// frames, made of three exchangeable parts:
//   - the clock (app/frame_clock.h): a fixed step, the real clock paced to the target frame rate, or the
//     steps a replay recorded;
//   - the command source: none, a scenario, or a replay's recorded commands; it runs between frames and
//     asks the loop for frames;
//   - the renderer: the window's (events before the frame, drawing after it) or none.
// A frame: the renderer's events, the clock's step, the game's frame (input, fixed steps, Update, routines,
// animation, LateUpdate, destroys and scene loads: Engine::Frame), then drawing, the frame's last phase.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "app/frame_clock.h"
#include "app/frame_driver.h"
#include "app/game_app.h"
#include "app/host_options.h"
#include "app/scenario_runner.h"

namespace rk {

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Before a frame: the window's events (pointer, keys, focus). False ends the run (the window closed).
  virtual bool BeforeFrame(GameApp&) { return true; }
  // After the game's frame: draws it. `run_seconds` is the clock's time so far. False ends the run (a
  // measurement that is done).
  virtual bool Draw(GameApp&, double /*run_seconds*/) { return true; }
  // The command source is done (a screenshot waiting for the end of the script is due with the next frame).
  virtual void CommandsEnded() {}
  // The run must go on for the renderer's sake (a screenshot not taken yet).
  virtual bool NeedsFrames() const { return false; }
  // 0, or 2 when something the command line asked of the renderer failed (a screenshot not written).
  virtual int status() const { return 0; }
};

// Headless: no window, nothing drawn, no events.
class NoWindow final : public FrameRenderer {};

class HostLoop final : public FrameDriver {
 public:
  HostLoop(GameApp& app, FrameClock& clock, FrameRenderer& renderer)
      : app_(app), clock_(clock), renderer_(renderer) {}

  // One frame. False when the run has ended (the game asked to quit, the window closed, the renderer is
  // done); no frame runs after that.
  bool Frame();
  bool ended() const { return ended_; }

  void RunFrames(uint64_t n) override;
  bool RunSeconds(double seconds) override;
  uint64_t frames() const override { return frames_; }
  // Runs until `seconds` of the clock have passed since the loop began (infinite: until the run ends).
  void RunUntil(double seconds);
  // The clock's time run so far, in seconds.
  double seconds() const { return seconds_; }

 private:
  GameApp& app_;
  FrameClock& clock_;
  FrameRenderer& renderer_;
  uint64_t frames_ = 0;
  double seconds_ = 0.0;
  bool ended_ = false;
};

class CommandSource {
 public:
  virtual ~CommandSource() = default;
  // Before the app starts (a replay player listens to every frame).
  virtual void Attach(GameApp&) {}
  // Runs the commands between the loop's frames; the outcome is the run's.
  virtual ScenarioOutcome Run(GameApp& app, HostLoop& loop) = 0;
  // After the app has stopped: the last word on the exit status (a replay compares the run's end).
  virtual int Finish(int status) { return status; }
};

// No commands: the run lasts its --seconds (or what the host gives it).
class NoCommands final : public CommandSource {
 public:
  ScenarioOutcome Run(GameApp&, HostLoop&) override { return {}; }
};

// A scenario script, recorded command by command when the run is being recorded.
class ScenarioCommands final : public CommandSource {
 public:
  explicit ScenarioCommands(scenario::Script script) : script_(std::move(script)) {}
  ScenarioOutcome Run(GameApp& app, HostLoop& loop) override;

 private:
  scenario::Script script_;
};

// The command source of --script: its scenario, or no commands without one. Null, with the problem
// written to `errors`, when the script cannot be read or parsed.
std::unique_ptr<CommandSource> ScriptCommands(const HostOptions& options, std::ostream& errors);

struct HostParts {
  FrameClock& clock;
  FrameRenderer& renderer;
  CommandSource& commands;
  SoundOutput sound = SoundOutput::Recorder;
  // How long the run lasts without --seconds once the commands are done (0: it ends with them).
  double default_seconds = 0.0;
  // Say at the end what the run did (a desktop run that fell back to headless).
  bool report = false;
};

// The whole run: checks the options, starts the game, runs the commands and the rest of --seconds,
// writes --dump, stops the game and returns the exit status: 0 success, 1 a failed expectation, 2 bad
// usage, a malformed script or a file that could not be written. Every message goes to stderr.
int RunHost(const HostOptions& options, HostParts parts);

}  // namespace rk
