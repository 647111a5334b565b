#include "app/replay_host.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "app/replay.h"
#include "app/scenario_io.h"
#include "app/script_file.h"
#include "platform/core/log.h"

namespace rk {
namespace {

// One recorded command, parsed and run as a one-line scenario.
ScenarioOutcome RunCommand(ScenarioRunner& runner, const std::string& text) {
  auto parsed = scenario::Parse(text);
  if (auto* err = std::get_if<scenario::ParseError>(&parsed))
    return {ScenarioOutcome::Status::Error, 0, "recorded command '" + text + "': " + err->message};
  return runner.Run(std::get<scenario::Script>(parsed));
}

// A data directory of its own for a replay, removed when the replay ends. mkdtemp picks an unpredictable
// name and creates it owner-only in one step, so nobody can plant a directory or a link there first.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rickshaw-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Empty when no directory could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

ScenarioOutcome RunRecorded(ScenarioRunner& runner, const scenario::Script& script,
                            ReplayRecorder* recorder) {
  if (!recorder) return runner.Run(script);
  for (const scenario::Line& line : script.lines) {
    if (ReplayRecorder::Records(line.command)) recorder->Command(line.text);
    scenario::Script one;
    one.lines.push_back(line);
    ScenarioOutcome out = runner.Run(one);
    if (out.status != ScenarioOutcome::Status::Passed || out.quit) return out;
  }
  return {};
}

int RunReplay(const HostOptions& given) {
  if (!given.script.empty() || given.autopilot || !given.record.empty()) {
    std::cerr << "rickshaw: --replay runs on its own (no --script, --autopilot or --record)\n";
    return 2;
  }
  std::string text;
  if (!ReadTextFile(given.replay, &text)) {
    std::cerr << "rickshaw: cannot read replay " << given.replay << "\n";
    return 2;
  }
  auto parsed = ParseReplay(text, given.replay);
  if (auto* err = std::get_if<std::string>(&parsed)) {
    std::cerr << *err << "\n";
    return 2;
  }
  ReplayPlayer player(std::get<ReplayLog>(std::move(parsed)));
  const ReplayLog& log = player.log();

  HostOptions options = given;
  options.headless = true;
  options.seed = log.seed;
  options.dt = log.dt;
  options.scene = log.scene;
  options.online = log.online;
  options.clock = log.clock;
  TempDir temp;
  if (options.data_dir.empty()) {
    if (temp.path().empty()) {
      std::cerr << "rickshaw: cannot make a temporary data directory for the replay: " << std::strerror(errno)
                << "\n";
      return 2;
    }
    options.data_dir = temp.path().string();
  }

  GameApp app(options);
  app.AddFrameListener(&player);
  if (!app.Start()) {
    std::cerr << "rickshaw: unknown scene " << options.scene << "\n";
    return 2;
  }
  ScenarioRunner runner(app, options.dt);
  for (uint64_t frame = 1; frame <= log.frame_count + 1; ++frame) {
    for (const std::string& command : player.CommandsBefore(frame)) {
      const ScenarioOutcome out = RunCommand(runner, command);
      if (out.status != ScenarioOutcome::Status::Passed) {
        std::cerr << given.replay << ": before frame " << frame << ": " << out.message << "\n";
        return out.status == ScenarioOutcome::Status::Failed ? 1 : 2;
      }
    }
    if (frame > log.frame_count || player.diverged()) break;
    ScenarioIo::BeforeFrame(app);
    app.Frame(log.StepOf(frame));
  }
  app.Stop();

  if (player.diverged()) {
    std::cerr << fmt::format("{}: the replay differs from the recording at frame {} (of {})\n", given.replay,
                             player.first_mismatch(), log.frame_count);
    return 1;
  }
  if (const std::string diff = player.EndStoreDifference(); !diff.empty()) {
    std::cerr << given.replay << ": the store differs at the end: " << diff << "\n";
    return 1;
  }
  if (!given.quiet)
    std::cout << fmt::format("{}: {} frames replayed, every state hash and the final store match\n",
                             given.replay, player.frames_played());
  return 0;
}

}  // namespace rk
