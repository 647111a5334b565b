#pragma once
// The balance mode (--balance N): N seeded runs of the endless run, each on a fresh data directory, played
// headless by the autopilot steering towards pickups and carriers and taking no revive, so each run ends
// the way a player's first unaided run would. What each came to goes into the balance report
// (balance_report.h) in --balance-out.
#include <cstdint>

#include "app/balance_report.h"
#include "app/host_options.h"

namespace rk {

// Game seconds a balance run may last before it is counted as still going ("none"), unless --seconds says.
inline constexpr double kBalanceRunSeconds = 1200.0;

// One run with this seed: the options' frame step and, when set, their --seconds as the time allowed.
// False when the game did not start.
bool PlayBalanceRun(const HostOptions& options, uint64_t seed, BalanceRun* result);

// The whole mode: runs seeds options.seed .. options.seed + N - 1, prints a line per run and the summary,
// writes the report. Exit status: 0, or 2 when a run did not start or the report was not written.
int RunBalance(const HostOptions& options);

}  // namespace rk
