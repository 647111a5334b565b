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
  static void Advance(std::chrono::duration<double> by);
  static bool pinned();
  // "2026-12-22T10:00:00Z" (also without the Z, with a space instead of T, or with fractional seconds).
  static std::optional<TimePoint> ParseIso(std::string_view text);
  static std::string FormatIso(TimePoint t);
};

}  // namespace rk
