#include "platform/core/clock.h"

#include <cstdio>
#include <ctime>

namespace rk {
namespace {
std::optional<WallClock::TimePoint> g_pinned;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

WallClock::TimePoint WallClock::Now() { return g_pinned ? *g_pinned : std::chrono::system_clock::now(); }
void WallClock::Pin(TimePoint t) { g_pinned = t; }
void WallClock::Unpin() { g_pinned.reset(); }
bool WallClock::pinned() { return g_pinned.has_value(); }

void WallClock::Advance(std::chrono::duration<double> by) {
  const TimePoint base = Now();
  g_pinned = base + std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
}

std::optional<WallClock::TimePoint> WallClock::ParseIso(std::string_view text) {
  int y, mo, d, h = 0, mi = 0;
  double s = 0;
  char sep = 'T';
  const std::string str(text);
  const int n = std::sscanf(str.c_str(), "%4d-%2d-%2d%c%2d:%2d:%lf", &y, &mo, &d, &sep, &h, &mi, &s);
  if (n != 3 && n != 7) return std::nullopt;
  if (n == 7 && sep != 'T' && sep != ' ') return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s >= 61)
    return std::nullopt;
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const double secs = static_cast<double>(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
  return TimePoint(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(secs)));
}

std::string WallClock::FormatIso(TimePoint t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace rk
