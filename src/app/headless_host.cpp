/*
 * Runs the game without a window: a replay goes to its own runner, anything else to RunHost with a
 * fixed step and a renderer that draws nothing.
 */
#include "app/headless_host.h"

#include <iostream>
#include <memory>

#include "app/host_loop.h"
#include "app/replay_host.h"

namespace rk {

int RunHeadless(const HostOptions& options, bool report) {
  if (!options.replay.empty()) return RunReplay(options);
  std::unique_ptr<CommandSource> commands = ScriptCommands(options, std::cerr);
  if (!commands) return 2;
  FixedClock clock(options.dt);
  NoWindow no_drawing;
  HostParts parts{clock, no_drawing, *commands};
  // With a script, no time is added after its commands unless --seconds asks for it.
  parts.default_seconds = options.script.empty() ? kDefaultHeadlessSeconds : 0.0;
  parts.report = report;
  return RunHost(options, parts);
}

}  // namespace rk
