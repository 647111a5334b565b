#include "app/headless_host.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "app/replay.h"
#include "app/replay_host.h"
#include "app/scenario_io.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "app/script_file.h"
#include "app/state_dump.h"
#include "platform/core/log.h"

namespace rk {
namespace {
// Without a script, a headless run lasts this long unless --seconds says otherwise.
constexpr double kDefaultSeconds = 5.0;
}  // namespace

int RunHeadless(const HostOptions& options) {
  if (!options.replay.empty()) return RunReplay(options);
  if (!(options.dt > 0.0) || options.dt > 1.0) {
    std::cerr << "rickshaw: --dt must be a frame step in seconds, above 0 and at most 1\n";
    return 2;
  }
  scenario::Script script;
  if (!options.script.empty()) {
    auto loaded = LoadScript(options.script, std::cerr);
    if (!loaded) return 2;
    script = std::move(*loaded);
  }

  GameApp app(options);
  if (!app.Start()) {
    std::cerr << "rickshaw: unknown scene " << options.scene << "\n";
    return 2;
  }
  ScenarioRunner runner(app, options.dt);
  ScenarioOutcome outcome = RunRecorded(runner, script, app.recorder());

  // Whatever the script left of --seconds still runs (a bare run lasts the default).
  if (outcome.status == ScenarioOutcome::Status::Passed && !outcome.quit) {
    const double total =
        options.seconds >= 0 ? options.seconds : (options.script.empty() ? kDefaultSeconds : 0.0);
    const auto wanted = static_cast<uint64_t>(std::llround(total / options.dt));
    if (wanted > runner.frames()) runner.StepFrames(static_cast<int>(wanted - runner.frames()));
  }

  if (!options.dump.empty()) {
    std::ofstream out(options.dump);
    out << DumpState(app.engine(), app.store()) << "\n";
    if (!out) std::cerr << "rickshaw: cannot write " << options.dump << "\n";
  }
  app.Stop();
  if (ReplayRecorder* rec = app.recorder(); rec && !rec->Finish()) {
    std::cerr << "rickshaw: " << rec->error() << "\n";
    return 2;
  }

  switch (outcome.status) {
    case ScenarioOutcome::Status::Passed:
      return 0;
    case ScenarioOutcome::Status::Failed:
      std::cerr << outcome.Describe(options.script) << "\n";
      return 1;
    case ScenarioOutcome::Status::Error:
      std::cerr << outcome.Describe(options.script) << "\n";
      return 2;
  }
  return 0;
}

}  // namespace rk
