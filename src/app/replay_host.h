#pragma once
// The headless host's side of replays: running a scenario while recording the commands that change the
// game, and checking a replay file frame for frame.
#include "app/host_options.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"

namespace rk {

class ReplayRecorder;

// Runs the script as ScenarioRunner::Run does, telling the recorder (when there is one) of each command
// that changes the game from outside its input, before that command runs.
ScenarioOutcome RunRecorded(ScenarioRunner& runner, const scenario::Script& script, ReplayRecorder* recorder);

// --replay: reads the file, runs the game with the recorded options on the recorded start store (in a
// temporary data directory unless --data-dir names one) and feeds it the recorded input and commands.
// Returns 0 when every frame's state hash and the final store match, 1 at the first frame that differs (named
// on stderr) or a differing store, 2 for an unreadable file or bad usage.
int RunReplay(const HostOptions& options);

}  // namespace rk
