/*
 * Runs scenarios under a recorder and checks replay files against the game. RunReplay parses the
 * file, lays the recorded options over the given ones and calls RunHost with a ReplayCommands,
 * which attaches the player as a frame listener, runs the recorded commands and steps the loop
 * until the recording ends or the state differs. Its Finish turns the player's findings into the
 * exit code. RunRecorded serves the recording side: it feeds a script to the runner one line at a
 * time, so that each command can be noted first.
 */
#include "app/replay_host.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/game_app.h"
#include "app/host_loop.h"
#include "app/replay.h"
#include "app/script_file.h"

namespace rk {
namespace {

// One recorded command, parsed and run as a one-line scenario.
ScenarioOutcome RunCommand(ScenarioRunner& runner, const std::string& text) {
  auto parsed = scenario::Parse(text);
  if (auto* err = std::get_if<scenario::ParseError>(&parsed))
    return {ScenarioOutcome::Status::Error, 0, "recorded command '" + text + "': " + err->message};
  return runner.Run(std::get<scenario::Script>(parsed));
}

// A data directory of its own for a replay (made by mkdtemp: a name no one else can take first), removed
// when the replay ends.
class TempDir {
 public:
  TempDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "rickshaw-replay-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the mutable string. path_ is set only on success,
    // so the destructor removes nothing it did not make.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps remove_all from throwing out of the destructor; a directory
    // that cannot be removed is left behind.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Empty when no directory could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The recorded commands before each frame, then the frame with its recorded step; the run's end is
// compared with the recording.
class ReplayCommands final : public CommandSource {
 public:
  ReplayCommands(ReplayLog log, std::string file) : player_(std::move(log)), file_(std::move(file)) {}

  // The app receives a pointer to player_, so this object has to outlive the run; RunReplay holds
  // it around RunHost.
  void Attach(GameApp& app) override { app.AddFrameListener(&player_); }

  ScenarioOutcome Run(GameApp& app, HostLoop& loop) override {
    ScenarioRunner runner(app, loop);
    const uint64_t count = player_.log().frame_count;
    // The extra pass serves commands recorded after the last frame. With 3 frames, pass 4 runs the
    // commands filed under 4 and breaks before playing a frame.
    for (uint64_t frame = 1; frame <= count + 1; ++frame) {
      for (const std::string& command : player_.CommandsBefore(frame)) {
        ScenarioOutcome out = RunCommand(runner, command);
        if (out.status != ScenarioOutcome::Status::Passed) {
          out.message = fmt::format("{}: before frame {}: {}", file_, frame, out.message);
          return out;
        }
      }
      // The count is tested first, so loop.Frame is not called past the recording.
      if (frame > count || player_.diverged() || !loop.Frame()) break;
    }
    // A divergence also leaves this way, as no command failed; Finish reports it.
    return {};
  }

  int Finish(int status) override {
    if (status != 0) return status;
    // Checked before the store, because a store difference may merely follow from the frame that
    // diverged.
    if (player_.diverged()) {
      std::cerr << fmt::format("{}: the replay differs from the recording at frame {} (of {})\n", file_,
                               player_.first_mismatch(), player_.log().frame_count);
      return 1;
    }
    if (const std::string diff = player_.EndStoreDifference(); !diff.empty()) {
      std::cerr << file_ << ": the store differs at the end: " << diff << "\n";
      return 1;
    }
    return 0;
  }

  const ReplayPlayer& player() const { return player_; }

 private:
  ReplayPlayer player_;
  std::string file_;
};

}  // namespace

ScenarioOutcome RunRecorded(ScenarioRunner& runner, const scenario::Script& script,
                            ReplayRecorder* recorder) {
  if (!recorder) return runner.Run(script);
  for (const scenario::Line& line : script.lines) {
    // Recorded before it runs, because the recorder files it under the next frame; if running it
    // played frames first, the number would be too high.
    if (ReplayRecorder::Records(line.command)) recorder->Command(line.text);
    scenario::Script one;
    one.lines.push_back(line);
    ScenarioOutcome out = runner.Run(one);
    // A quit ends only its own one-line script, so this loop has to stop for the rest.
    if (out.status != ScenarioOutcome::Status::Passed || out.quit) return out;
  }
  return {};
}

int RunReplay(const HostOptions& given) {
  if (!given.script.empty() || given.autopilot || given.autopilot_seek || !given.record.empty()) {
    std::cerr << "rickshaw: --replay runs on its own (no --script, --autopilot or --record)\n";
    return 2;
  }
  std::string text, why;
  if (!ReadTextFile(given.replay, &text, &why)) {
    std::cerr << "rickshaw: cannot read replay " << given.replay << ": " << why << "\n";
    return 2;
  }
  auto parsed = ParseReplay(text, given.replay);
  if (auto* err = std::get_if<std::string>(&parsed)) {
    std::cerr << *err << "\n";
    return 2;
  }
  ReplayCommands commands(std::get<ReplayLog>(std::move(parsed)), given.replay);
  // Refers to the log inside the player, since `parsed` has been moved from.
  const ReplayLog& log = commands.player().log();

  HostOptions options = given;
  options.headless = true;
  options.seconds = -1.0;  // the recording says how long the run is
  // These five are the options the recorder stores in its header. The rest, such as the device
  // values, stay as given on this command line.
  options.seed = log.seed;
  options.dt = log.dt;
  options.scene = log.scene;
  options.online = log.online;
  options.clock = log.clock;
  // Declared outside the block that uses it, so the directory lasts until RunHost has returned.
  TempDir temp;
  // The player clears the store before restoring the recorded one, so without --data-dir the
  // replay gets a directory of its own and the usual progress is left alone.
  if (options.data_dir.empty()) {
    if (temp.path().empty()) {
      std::cerr << "rickshaw: cannot make a temporary data directory for the replay (" << std::strerror(errno)
                << "); give one with --data-dir\n";
      return 2;
    }
    options.data_dir = temp.path().string();
  }

  ReplayClock clock(log);
  NoWindow no_drawing;
  const int status = RunHost(options, {clock, no_drawing, commands});
  if (status == 0 && !given.quiet)
    std::cout << fmt::format("{}: {} frames replayed, every state hash and the final store match\n",
                             given.replay, commands.player().frames_played());
  return status;
}

}  // namespace rk
