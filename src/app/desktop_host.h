#pragma once
// The desktop host: the game in a window with sound, on the real clock paced to the target frame rate, run
// by the host loop (app/host_loop.h) with the window's renderer. Returns the process exit status like the
// headless host (0 success, 1 a failed expectation, 2 bad usage or a malformed script).
//
// Without a display server (neither DISPLAY nor WAYLAND_DISPLAY set), or when the window cannot open
// (a DISPLAY with no server behind it), it says so and runs headless instead, saying at the end what the
// run did. A --script runs in the window at the game's pace: `wait S` lets S seconds of real time pass,
// `frames N` N frames. --screenshot FILE saves the window as a PNG at --at seconds of real time (default:
// 1 s, or the end of the script) and then ends the run unless --seconds asks for more. --bench-fps S runs
// unpaced for S seconds after a one-second warm-up and prints the frame rate and the cold start. The window
// losing the focus or being minimised pauses a run (GameApp::SetFocused).
#include "app/host_options.h"

namespace rk {
int RunDesktop(const HostOptions& options);
}  // namespace rk
