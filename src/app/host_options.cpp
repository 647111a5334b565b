/*
 * Turns the command line's texts into HostOptions and checks that the values make sense together.
 * ReadCommandLine parses one option after another and returns the first problem as a message, an
 * empty string meaning success; it ends with CheckOptions, which tests the ranges and the
 * combinations. CheckOptions can also be called alone on options that were filled in another way.
 * FramesIn turns a time into a frame count under the same kMaxFrames limit.
 */
#include "app/host_options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"

namespace rk {
namespace {

// A finite decimal number written in full (no trailing text).
std::optional<double> Number(std::string_view text) {
  double v = 0.0;
  // from_chars stops at the first character it cannot use: "1.5s" leaves ptr at the s and is
  // refused. It also accepts "inf" and "nan", which the isfinite test turns away.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string ReadSeconds(const std::optional<std::string>& text, const char* option, double* out) {
  // An option that was not given leaves *out untouched, so its default stays.
  if (!text) return {};
  const auto v = Number(*text);
  if (!v || *v < 0.0) return fmt::format("{} {}: not a number of seconds (finite, 0 or more)", option, *text);
  *out = *v;
  return {};
}

}  // namespace

uint64_t FramesIn(double seconds, double dt) {
  // Rounding absorbs the division's error: 0.3 / 0.1 comes out just below 3, and cutting it off
  // would lose a frame.
  const double frames = std::round(seconds / dt);
  // Written as a negation so that NaN, as from 0 / 0, also gives 0 frames.
  if (!(frames > 0.0)) return 0;
  // The limit is tested before the cast, because converting a double too large for the integer
  // type is undefined.
  return frames >= static_cast<double>(kMaxFrames) ? kMaxFrames : static_cast<uint64_t>(frames);
}

// Values are stored as they are read, so after an error *o holds those of the options before it.
std::string ReadCommandLine(const CommandLineValues& values, HostOptions* o) {
  if (std::string e = ReadSeconds(values.seconds, "--seconds", &o->seconds); !e.empty()) return e;
  if (std::string e = ReadSeconds(values.at, "--at", &o->at); !e.empty()) return e;
  if (std::string e = ReadSeconds(values.bench_fps, "--bench-fps", &o->bench_fps); !e.empty()) return e;
  // Zero passes ReadSeconds, which refuses only negative times, so it needs its own test here.
  if (values.bench_fps && !(o->bench_fps > 0.0))
    return "--bench-fps " + *values.bench_fps + ": the measurement needs more than 0 seconds";
  if (values.first_frame_since) {
    const std::string& s = *values.first_frame_since;
    int64_t ns = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), ns);
    // The signed type lets "-5" parse, hence the test for a negative value; the seed below is
    // unsigned, and there from_chars refuses the minus sign itself.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || ns < 0)
      return "--first-frame-since " + s + ": not a whole number of nanoseconds since 1970 (date +%s%N)";
    o->first_frame_since_ns = ns;
  }
  if (values.dt) {
    // Only the form is checked here; zero, negative and too large steps are left to CheckOptions.
    const auto v = Number(*values.dt);
    if (!v) return "--dt " + *values.dt + ": not a number of seconds";
    o->dt = *v;
  }
  if (values.seed) {
    const std::string& s = *values.seed;
    uint64_t seed = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
      return fmt::format("--seed {}: not a whole number from 0 to {}", s,
                         std::numeric_limits<uint64_t>::max());
    o->seed = seed;
  }
  if (values.data_dir) {
    if (values.data_dir->empty()) return "--data-dir: an empty name names no directory";
    o->data_dir = *values.data_dir;
  }
  return CheckOptions(*o);
}

std::string CheckOptions(const HostOptions& o) {
  if (!(o.dt > 0.0) || o.dt > 1.0)
    return fmt::format("--dt {}: the frame step must be above 0 and at most 1 second", o.dt);
  // Negative seconds mean that none were given. The default then counts only for a headless run
  // without a script; otherwise 0 is tested, which passes.
  const double seconds =
      o.seconds >= 0.0 ? o.seconds : (o.headless && o.script.empty() ? kDefaultHeadlessSeconds : 0.0);
  if (!std::isfinite(seconds) || seconds / o.dt >= static_cast<double>(kMaxFrames))
    return fmt::format("--seconds {} with --dt {}: more frames than a run can count (at most {})", seconds,
                       o.dt, kMaxFrames);
  if (!o.clock.empty() && !WallClock::ParseIso(o.clock))
    return fmt::format(
        "--clock {}: not a date and time such as 2026-12-22T10:00:00Z (a real date, a zone Z or +HH:MM, "
        "years {} "
        "to {})",
        o.clock, WallClock::kEarliestYear, WallClock::kLatestYear);
  // A replay has no window even when --headless was not given, so the window-only options below
  // are refused for it too.
  const bool headless = o.headless || !o.replay.empty();
  if (headless && !o.screenshot.empty())
    return "--screenshot needs the window: drop --headless (and --replay)";
  if (headless && o.bench_fps > 0.0) return "--bench-fps needs the window: drop --headless (and --replay)";
  if (headless && o.first_frame_since_ns >= 0)
    return "--first-frame-since needs the window: drop --headless (and --replay)";
  if (headless && o.frame_stats) return "--frame-stats needs the window: drop --headless (and --replay)";
  return {};
}

}  // namespace rk
