#pragma once
// The headless host: no window, a fixed frame step, scripted input (or a replay, app/replay_host.h).
// Returns the process exit status: 0 success, 1 a failed expectation, 2 bad usage or a malformed script.
// With `report`, says at the end how long the run went and the scene it reached.
#include "app/host_options.h"

namespace rk {
int RunHeadless(const HostOptions& options, bool report = false);
}  // namespace rk
