/*
 * Supplies the current time, which can be frozen, and converts times to and from ISO text in UTC.
 * Now returns g_pinned while it is set and the system clock otherwise. Advance pins too, so time
 * stands still after it until the next Pin, Advance or Unpin. Advance and ParseIso both refuse
 * results outside the supported years, before building a TimePoint that could overflow.
 */
#include "platform/core/clock.h"

#include <cctype>
#include <cmath>
#include <ctime>

namespace rk {
namespace {
std::optional<WallClock::TimePoint> g_pinned;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end: January 1970 belongs to 1969.
  // That gives era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years too, which keeps yoe in
  // 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int DaysInMonth(int y, int m) {
  // The month must be 1..12, since it indexes the table.
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// The clock's range in seconds since the epoch: whole years inside what a 64-bit count of nanoseconds holds.
double EarliestSeconds() {
  return static_cast<double>(DaysFromCivil(WallClock::kEarliestYear, 1, 1)) * 86400.0;
}
double LatestSeconds() {
  // The first second after the last year, so callers compare with >=.
  return static_cast<double>(DaysFromCivil(WallClock::kLatestYear + 1, 1, 1)) * 86400.0;
}

double ToSeconds(WallClock::TimePoint t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Reads exactly `digits` decimal digits at text[*at].
bool Digits(std::string_view text, size_t* at, int digits, int* out) {
  // On failure neither *at nor *out is changed.
  if (*at + static_cast<size_t>(digits) > text.size()) return false;
  int v = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[*at + static_cast<size_t>(i)];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *at += static_cast<size_t>(digits);
  *out = v;
  return true;
}
bool Char(std::string_view text, size_t* at, char c) {
  if (*at >= text.size() || text[*at] != c) return false;
  ++*at;
  return true;
}
}  // namespace

WallClock::TimePoint WallClock::Now() { return g_pinned ? *g_pinned : std::chrono::system_clock::now(); }
void WallClock::Pin(TimePoint t) { g_pinned = t; }
void WallClock::Unpin() { g_pinned.reset(); }
bool WallClock::pinned() { return g_pinned.has_value(); }

bool WallClock::Advance(std::chrono::duration<double> by) {
  const TimePoint base = Now();
  const double secs = ToSeconds(base) + by.count();
  // Also turns away a NaN or infinite step; the clock then stays as it was, pinned or not.
  if (!std::isfinite(secs) || secs < EarliestSeconds() || secs >= LatestSeconds()) return false;
  // A move of more than 285 years does not fit in nanoseconds by itself: land on whole seconds then.
  if (std::abs(by.count()) < 9e9) {
    g_pinned = base + std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
  } else {
    // Rounding down keeps the remainder in 0..1 for times before 1970 as well: -5.5 splits into -6
    // and 0.5.
    const double whole = std::floor(secs);
    g_pinned = TimePoint(std::chrono::seconds(static_cast<int64_t>(whole))) +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   std::chrono::duration<double>(secs - whole));
  }
  return true;
}

std::optional<WallClock::TimePoint> WallClock::ParseIso(std::string_view text) {
  size_t at = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Digits(text, &at, 4, &y) || !Char(text, &at, '-') || !Digits(text, &at, 2, &mo) ||
      !Char(text, &at, '-') || !Digits(text, &at, 2, &d))
    return std::nullopt;
  // The month is tested before DaysInMonth uses it.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
  double fraction = 0.0;
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
    ++at;
    if (!Digits(text, &at, 2, &h) || !Char(text, &at, ':') || !Digits(text, &at, 2, &mi)) return std::nullopt;
    if (Char(text, &at, ':')) {
      if (!Digits(text, &at, 2, &s)) return std::nullopt;
      if (Char(text, &at, '.')) {
        // Each digit weighs a tenth of the one before: ".25" adds 0.2 and 0.05. A dot with no
        // digit after it is refused.
        double scale = 0.1;
        const size_t first = at;
        for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, scale /= 10.0)
          fraction += (text[at] - '0') * scale;
        if (at == first) return std::nullopt;
      }
    }
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  }
  // The zone: Z, an offset (+05:00, -0330, +05), or nothing (UTC).
  int offset_minutes = 0;
  if (Char(text, &at, 'Z')) {
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!Digits(text, &at, 2, &oh)) return std::nullopt;
    if (at < text.size()) {
      // The result is ignored because the colon is optional; "-0330" goes straight on to its
      // minutes.
      Char(text, &at, ':');
      if (!Digits(text, &at, 2, &om)) return std::nullopt;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    offset_minutes = sign * (oh * 60 + om);
  }
  if (at != text.size()) return std::nullopt;
  // The offset is subtracted to reach UTC: 12:00+05:00 becomes 07:00.
  const int64_t whole = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                        h * 3600 + mi * 60 + s - offset_minutes * 60;
  const double secs = static_cast<double>(whole) + fraction;
  // Tested after the offset, which can push a time near either end out of range.
  if (secs < EarliestSeconds() || secs >= LatestSeconds()) return std::nullopt;
  return TimePoint(std::chrono::seconds(whole)) +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(
             std::chrono::duration<double>(fraction));
}
std::string WallClock::FormatIso(TimePoint t) {
  // Text has whole seconds, so a fraction read by ParseIso is not written back.
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace rk
