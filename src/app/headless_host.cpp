#include "app/headless_host.h"

#include <iostream>
#include <memory>

#include "app/host_loop.h"
#include "app/replay_host.h"
#include "app/script_file.h"

namespace rk {

int RunHeadless(const HostOptions& options, bool report) {
  if (!options.replay.empty()) return RunReplay(options);
  std::unique_ptr<CommandSource> commands;
  if (options.script.empty()) {
    commands = std::make_unique<NoCommands>();
  } else {
    auto script = LoadScript(options.script, std::cerr);
    if (!script) return 2;
    commands = std::make_unique<ScenarioCommands>(std::move(*script));
  }
  FixedClock clock(options.dt);
  NoWindow no_drawing;
  HostParts parts{clock, no_drawing, *commands};
  parts.default_seconds = options.script.empty() ? kDefaultHeadlessSeconds : 0.0;
  parts.report = report;
  return RunHost(options, parts);
}

}  // namespace rk
