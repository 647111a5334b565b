#pragma once
// What the command line asks of a run, how its values are read, and which combinations make sense.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

struct HostOptions {
  bool headless = false;
  std::string script;      // scenario file; empty = none
  std::string scene;       // "N" or a name; empty = the boot scene
  double seconds = -1.0;   // run length in seconds of game-clock time; < 0 = until the script ends (or 5 s)
  double dt = 1.0 / 60.0;  // headless frame step
  uint64_t seed = 1;
  std::string data_dir;        // empty = XDG data home
  std::optional<bool> online;  // forced reachability
  std::string clock;           // ISO time to pin the wall clock at
  // What the device reports (the ad service's exclusions read them); unset = the machine's own.
  std::optional<int> device_api;
  std::optional<std::string> device_model;
  std::optional<int> device_memory;  // megabytes
  std::string dump;                  // write the state as JSON here at the end
  bool quiet = false;
  bool autopilot = false;            // the autopilot plays the run through the pointer and the buttons
  bool autopilotRunsLights = false;  // on the open map the autopilot drives through red lights
  bool autopilot_seek = false;       // ... and steers towards pickups and carriers (implies autopilot)
  int balance_runs = 0;              // > 0: play this many seeded runs headless and write the balance report
  std::string balance_out;           // where the balance report goes; empty = the working directory
  std::string record;                // write a replay of the run to this file; empty = none
  std::string replay;                // replay this file and check it frame for frame (headless); empty = none
  // Desktop only.
  std::string screenshot;    // save the window as a PNG here; empty = none
  double at = -1.0;          // seconds of real time at which to take it; < 0 = 1 s, or the end of the script
  double bench_fps = 0.0;    // > 0: measure the unpaced frame rate over this many seconds and print it
  bool frame_stats = false;  // print the frame times and what the frame-rate governor chose at the end
  // >= 0: a wall-clock moment in nanoseconds since 1970 (`date +%s%N` just before exec); at the first
  // buffer swap the game prints the milliseconds since it and quits (the cold-start benchmark).
  int64_t first_frame_since_ns = -1;
};

// A headless run without a script lasts this long unless --seconds says otherwise.
inline constexpr double kDefaultHeadlessSeconds = 5.0;
// The most frames one run counts: every count up to it is exact in a double and in 64 bits.
inline constexpr uint64_t kMaxFrames = uint64_t{1} << 53;

// The command line's numbers as written (unset: not given), read into HostOptions by ReadCommandLine.
struct CommandLineValues {
  std::optional<std::string> seconds, dt, seed, at, bench_fps, data_dir, first_frame_since;
};

// Reads the values into `options` and checks the whole (CheckOptions). Empty when all is well, else the one
// message to show ("--seed -1: not a whole number from 0 to 18446744073709551615").
std::string ReadCommandLine(const CommandLineValues& values, HostOptions* options);

// The options as a whole: a frame step in (0, 1] s; a run length that counts in frames; a clock that
// parses; window-only options refused headless. Empty when they make sense, else the message.
std::string CheckOptions(const HostOptions& options);

// Frames of `dt` in `seconds`, to the nearest (the run's length in frames).
uint64_t FramesIn(double seconds, double dt);

}  // namespace rk
