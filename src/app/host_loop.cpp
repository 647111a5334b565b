/*
 * Drives a run from the command line to its exit status. RunHost checks the options and output
 * files, starts the app, and lets the command source ask HostLoop for frames; what is left of the
 * run time follows. All the ways to run frames go through HostLoop::Frame, which keeps the frame
 * count, the clock's time and the ended flag. The state dump is taken before the app stops, while
 * the command source's Finish comes after it.
 */
#include "app/host_loop.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "app/replay.h"
#include "app/replay_host.h"
#include "app/scenario_io.h"
#include "app/script_file.h"
#include "app/state_dump.h"
#include "platform/core/scene_manager.h"

namespace rk {

std::unique_ptr<CommandSource> ScriptCommands(const HostOptions& options, std::ostream& errors) {
  if (options.script.empty()) return std::make_unique<NoCommands>();
  auto script = LoadScript(options.script, errors);
  if (!script) return nullptr;
  return std::make_unique<ScenarioCommands>(std::move(*script));
}
namespace {

// A --dump or --record file that cannot be written is told before the run, not after it.
std::string CheckWritable(const std::string& option, const std::string& file) {
  if (file.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(file, ec)) return option + " " + file + ": is a directory";
  // A bare name such as out.json has an empty parent path, which stands for the current directory.
  const fs::path parent = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
  if (!fs::is_directory(parent, ec)) return option + " " + file + ": no directory " + parent.string();
  // The directory must be writable in both cases; the file itself is tested only when it exists,
  // since a new one has no permissions yet.
  if (::access(parent.c_str(), W_OK) != 0 || (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0))
    return option + " " + file + ": cannot be written";
  return {};
}

int OutcomeStatus(const ScenarioOutcome& outcome, const std::string& script) {
  switch (outcome.status) {
    case ScenarioOutcome::Status::Passed:
      return 0;
    case ScenarioOutcome::Status::Failed:
      std::cerr << outcome.Describe(script) << "\n";
      return 1;
    case ScenarioOutcome::Status::Error:
      std::cerr << outcome.Describe(script) << "\n";
      return 2;
  }
  return 0;
}

}  // namespace

bool HostLoop::Frame() {
  // The end is final: once ended_ is set, the tests stop there and the renderer is not asked for
  // events again.
  if (ended_ || ScenarioIo::QuitRequested() || !renderer_.BeforeFrame(app_)) {
    ended_ = true;
    return false;
  }
  ScenarioIo::BeforeFrame(app_);
  const double dt = clock_.NextStep();
  app_.Frame(dt);
  ++frames_;
  seconds_ += dt;
  // The frame has already been counted when Draw ends the run, so frames() and seconds() include
  // it.
  if (!renderer_.Draw(app_, seconds_)) ended_ = true;
  return !ended_;
}

void HostLoop::RunFrames(uint64_t n) {
  for (uint64_t i = 0; i < n && Frame(); ++i) {
  }
}

bool HostLoop::RunSeconds(double seconds) {
  if (!std::isfinite(seconds)) return false;
  if (const auto n = clock_.FramesIn(seconds)) {
    // Too long a wait is refused before a frame of it runs. True below means the wait was
    // accepted, even if the run ended during it.
    if (*n >= kMaxFrames) return false;
    RunFrames(*n);
    return true;
  }
  // Measured as it passes: the wait is over within a microsecond of its end.
  const double end = seconds_ + seconds;
  // Steps added up can fall just short of the end: ten steps of 0.1 sum to slightly less than 1.0,
  // and without the margin an eleventh frame would run.
  while (seconds_ < end - 1e-6 && Frame()) {
  }
  return true;
}

void HostLoop::RunUntil(double seconds) {
  if (std::isfinite(seconds)) {
    if (const auto n = clock_.FramesIn(seconds)) {
      // The target counts from the loop's start, so frames the commands used are taken off: with
      // 600 wanted and 450 run, 150 follow. If the commands ran longer, none do, and the test
      // keeps the unsigned subtraction from wrapping.
      if (*n > frames_) RunFrames(*n - frames_);
      return;
    }
  }
  // With infinite seconds the comparison stays true, and only Frame returning false ends the loop.
  while (seconds_ < seconds && Frame()) {
  }
}

ScenarioOutcome ScenarioCommands::Run(GameApp& app, HostLoop& loop) {
  ScenarioRunner runner(app, loop);
  return RunRecorded(runner, script_, app.recorder());
}

int RunHost(const HostOptions& options, HostParts parts) {
  // These checks come before GameApp is built, so a bad option or path ends the run with status 2
  // before the game starts. The first problem found is the one printed.
  for (const std::string& problem : {CheckOptions(options), CheckWritable("--dump", options.dump),
                                     CheckWritable("--record", options.record)})
    if (!problem.empty()) {
      std::cerr << "rickshaw: " << problem << "\n";
      return 2;
    }
  GameApp app(options, parts.sound);
  parts.commands.Attach(app);
  if (!app.Start()) {
    std::cerr << "rickshaw: " << app.start_error() << "\n";
    return 2;
  }
  HostLoop loop(app, parts.clock, parts.renderer);
  const ScenarioOutcome outcome = parts.commands.Run(app, loop);
  parts.renderer.CommandsEnded();
  // After a failed or malformed script, or one that quit, the remaining time is skipped and the
  // status is settled at once.
  if (outcome.status == ScenarioOutcome::Status::Passed && !outcome.quit) {
    loop.RunUntil(options.seconds >= 0.0 ? options.seconds : parts.default_seconds);
    while (parts.renderer.NeedsFrames() && loop.Frame()) {
    }
  }

  int status = OutcomeStatus(outcome, options.script);
  // The dump reads the engine and the store, which Stop destroys.
  if (!options.dump.empty()) {
    std::ofstream out(options.dump);
    out << DumpState(app.engine(), app.store()) << "\n";
    if (!out) {
      std::cerr << "rickshaw: cannot write " << options.dump << "\n";
      // The larger status wins: a failed expectation (1) with an unwritable dump ends as 2.
      status = std::max(status, 2);
    }
  }
  if (parts.report)
    std::cout << fmt::format(
                     "rickshaw: ran headless for {} frames ({:.2f} s); the run ended in scene {} \"{}\"",
                     loop.frames(), loop.seconds(), SceneManager::ActiveSceneIndex(),
                     SceneManager::ActiveSceneName())
              << std::endl;
  app.Stop();
  // The recorder belongs to the app and not to the services of a run, so it is still there after
  // Stop, which calls its BeforeStop first.
  if (ReplayRecorder* rec = app.recorder(); rec && !rec->Finish()) {
    std::cerr << "rickshaw: " << rec->error() << "\n";
    status = std::max(status, 2);
  }
  status = std::max(status, parts.renderer.status());
  return parts.commands.Finish(status);
}

}  // namespace rk
