#pragma once
// The desktop host: the game in a window with sound, driven by the clock. Returns the process exit status
// like the headless host (0 success, 1 a failed expectation, 2 bad usage or a malformed script).
//
// Without a display server (neither DISPLAY nor WAYLAND_DISPLAY set) it says so on one line and runs the
// headless host instead. A --script runs in the window at the game's pace: its commands run between
// frames, `wait S` lets S seconds of real time pass, `frames N` N frames; the run ends with the script.
// --screenshot FILE saves the window as a PNG at --at seconds of real time (default: 1 s, or the end of
// the script) and then ends the run unless --seconds asks for more. --bench-fps S runs unpaced for S
// seconds after a one-second warm-up and prints the frame rate and the cold start.
#include "app/host_options.h"

namespace rk {
int RunDesktop(const HostOptions& options);
}  // namespace rk
