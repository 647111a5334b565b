// rickshaw: the game. In a window by default; --headless runs it without one (tests, bots, benchmarks).
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/balance.h"
#include "app/desktop_host.h"
#include "app/headless_host.h"
#include "app/host_options.h"
#include "app/scenario_parser.h"
#include "platform/core/log.h"

// Declares the command line, parses it into one HostOptions and passes that to one of three
// runners, whose return value becomes the exit code. Options bound to a field of `o` are filled in
// by CLI11 during the parse, while the text options wait in `values` until ReadCommandLine
// converts them. The two reachability flags are applied before that call, so its check of the
// whole sees them. A bad command line ends with 2 before a runner starts. --balance takes
// precedence over the headless and window runs, and --replay forces the headless one.
int main(int argc, char** argv) {
  rk::HostOptions o;
  CLI::App cli{"Rickshaw: drive a rickshaw through the city, an endless run and a race."};
  rk::CommandLineValues values;
  // Numbers and the data directory are read as written, then checked by ReadCommandLine (CLI11 would clamp a
  // seed of -1 and let inf, nan or an empty directory through).
  const auto text = [&cli](const char* name, std::optional<std::string>* into, const char* what) {
    // The callback runs later, inside cli.parse, so it copies the pointer `into`; a reference to
    // the parameter would dangle by then. The pointee lives in `values`, which outlasts the parse.
    return cli.add_option_function<std::string>(
        name, [into](const std::string& v) { *into = v; }, what);
  };
  cli.footer("\n" + rk::scenario::Help());
  cli.add_flag("--headless", o.headless, "Run without a window: fixed frame step, scripted input");
  cli.add_option("--script", o.script,
                 "Scenario file to run (headless, or in the window at the game's pace)");
  cli.add_option("--scene", o.scene,
                 "Start in this scene (build index or name), with the app-wide services in place");
  text("--seconds", &values.seconds, "Run for this many seconds (headless default: 5 without a script)");
  text("--dt", &values.dt, "Headless frame step in seconds, above 0 and at most 1 (default 1/60)");
  text("--seed", &values.seed, "Seed of the game's random generator, 0 to 2^64-1 (default 1)");
  text("--data-dir", &values.data_dir,
       "Directory of the progress store and logs (default $XDG_DATA_HOME/rickshaw, else "
       "~/.local/share/rickshaw)");
  // Two flags feed one optional. They are counted after the parse, so giving neither leaves
  // o.online unset, which is different from false.
  auto* offline = cli.add_flag("--offline", "Report no internet connection");
  auto* online = cli.add_flag("--online", "Report an internet connection");
  offline->excludes(online);
  cli.add_option(
      "--clock", o.clock,
      "Pin the wall clock, e.g. 2026-12-22T10:00:00Z or 2026-12-22T15:30:00+05:30 (years 1678-2261)");
  // The target is an optional, so a run without the option stays distinguishable from one that
  // passes 0, which the range allows.
  cli.add_option("--device-api", o.device_api, "The Android API level the device reports (default 33)")
      ->check(CLI::Range(0, 1000));
  cli.add_option("--device-model", o.device_model, "The device model the game reports");
  cli.add_option("--device-memory", o.device_memory, "The system memory the device reports, in MB")
      ->check(CLI::Range(0, 1 << 30));
  cli.add_option("--dump", o.dump, "Write the final state as JSON to this file");
  cli.add_flag("--quiet", o.quiet, "Print no log lines");
  cli.add_flag("--autopilot", o.autopilot,
               "Let the autopilot play: the endless run through the pointer, the open map through its hold "
               "buttons (both also click the screens' buttons)");
  cli.add_flag("--autopilot-runs-lights", o.autopilotRunsLights,
               "On the open map the autopilot drives through red lights (and is fined)");
  cli.add_flag("--autopilot-seek", o.autopilot_seek,
               "Let the autopilot play and steer towards pickups and carriers (every phase of the run)");
  // The range starts at 1, so balance_runs is 0 exactly when the option was not given; the
  // dispatch at the end of main relies on that.
  cli.add_option("--balance", o.balance_runs,
                 "Play this many seeded autopilot runs headless and write the balance report (SVG and text)")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--balance-out", o.balance_out,
                 "Directory of the balance report (default: the current one)");
  cli.add_option("--record", o.record,
                 "Record the run's input and per-frame state hashes to this replay file");
  // CLI11 looks up an excluded option by name at once and throws if it is not declared yet, so
  // --record has to come before this.
  cli.add_option("--replay", o.replay,
                 "Replay this file headless and check it frame for frame (exit 1 on a mismatch)")
      ->excludes("--record");
  cli.add_option("--screenshot", o.screenshot, "Save the window as a PNG file (desktop)");
  text("--at", &values.at,
       "Seconds after the start at which --screenshot is taken (default 1, or the script's end)");
  text("--bench-fps", &values.bench_fps,
       "Measure the unpaced frame rate over this many seconds and print it (desktop)");
  text("--first-frame-since", &values.first_frame_since,
       "Print the milliseconds from this wall-clock moment (nanoseconds since 1970, e.g. date +%s%N) to the "
       "first drawn frame, then quit (desktop)");
  cli.add_flag(
      "--frame-stats", o.frame_stats,
      "Print the frame-time percentiles and the render scales the frame-rate governor chose (desktop)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help also arrives here as a ParseError. cli.exit prints the help or the error text and
    // returns 0 for help; the other codes are folded into 2, the same status as a bad value below.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (offline->count()) o.online = false;
  if (online->count()) o.online = true;
  if (const std::string error = rk::ReadCommandLine(values, &o); !error.empty()) {
    std::cerr << "rickshaw: " << error << "\n";
    return 2;
  }
  if (!o.replay.empty()) o.headless = true;  // a replay is checked frame by frame, without a window
  rk::log::set_quiet(o.quiet);
  if (o.balance_runs > 0) return rk::RunBalance(o);
  return o.headless ? rk::RunHeadless(o) : rk::RunDesktop(o);
}
