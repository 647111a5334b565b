#pragma once
// The headless host: no window, a fixed frame step, scripted input. Returns the process exit status:
// 0 success, 1 a failed expectation, 2 bad usage or a malformed script.
#include "app/host_options.h"

namespace rk {
int RunHeadless(const HostOptions& options);
}  // namespace rk
