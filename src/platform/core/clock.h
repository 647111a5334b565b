#pragma once
// The UTC wall clock (daily rewards read it). The host may pin it (--clock) and scenarios move it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  // Pins the clock at `t`; it stays there until moved by Advance or released by Unpin.
  static void Pin(TimePoint t);
  static void Unpin();
  // Moves the clock (pinning it where it lands). False, with the clock unchanged, when the result would
  // leave the clock's range.
  static bool Advance(std::chrono::duration<double> by);
  static bool pinned();
  // The years the clock can show: a 64-bit count of nanoseconds from 1970 reaches 1677-09-21 and
  // 2262-04-11; the whole years inside those are the clock's range.
  static constexpr int kEarliestYear = 1678;
  static constexpr int kLatestYear = 2261;
  // "2026-12-22T10:00:00Z": a real calendar date, optionally a time (T or a space, HH:MM, :SS, a fraction)
  // and a zone (Z, +HH:MM, -HHMM, +HH; none is UTC), inside the clock's range. Anything else is nullopt.
  static std::optional<TimePoint> ParseIso(std::string_view text);
  static std::string FormatIso(TimePoint t);
};

}  // namespace rk
