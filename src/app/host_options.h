#pragma once
// What the command line asks of a run.
#include <cstdint>
#include <optional>
#include <string>

namespace rk {

struct HostOptions {
  bool headless = false;
  std::string script;      // scenario file; empty = none
  std::string scene;       // "N" or a name; empty = the boot scene
  double seconds = -1.0;   // run length in seconds of real time; < 0 = until the script ends (or 5 s)
  double dt = 1.0 / 60.0;  // headless frame step
  uint64_t seed = 1;
  std::string data_dir;        // empty = XDG data home
  std::optional<bool> online;  // forced reachability
  std::string clock;           // ISO UTC time to pin the wall clock at
  // What the device reports (the ad service's exclusions read them); unset = the machine's own.
  std::optional<int> device_api;
  std::optional<std::string> device_model;
  std::optional<int> device_memory;  // megabytes
  std::string dump;                  // write the state as JSON here at the end
  bool quiet = false;
  bool autopilot = false;  // the autopilot plays the run through the pointer and the buttons
  std::string record;      // write a replay of the run to this file; empty = none
  std::string replay;      // replay this file and check it frame for frame (headless); empty = none
  // Desktop only.
  std::string screenshot;  // save the window as a PNG here; empty = none
  double at = -1.0;        // seconds of real time at which to take it; < 0 = 1 s, or the end of the script
  double bench_fps = 0.0;  // > 0: measure the unpaced frame rate over this many seconds and print it
};

}  // namespace rk
