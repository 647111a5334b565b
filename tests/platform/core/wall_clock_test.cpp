// The wall clock's ISO reading (real dates only, zones honoured, inside the clock's range) and its moves.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "platform/core/clock.h"

namespace rk {
namespace {

// Each accepted row is parsed and formatted again, so the table covers both directions. A reading
// without a zone counts as UTC, and an offset is subtracted: 01:00 at +05 becomes 20:00 on the day
// before. Century years are leap only when divisible by 400, so 2000-02-29 is read and 1900-02-29
// refused.
TEST(WallClockParse, ReadsRealDatesAndZones) {
  struct Case {
    const char* text;
    const char* utc;  // nullptr: refused
  };
  const Case cases[] = {
      {"2026-12-22T10:00:00Z", "2026-12-22T10:00:00Z"},
      {"2026-12-22 10:00:00", "2026-12-22T10:00:00Z"},
      {"2026-12-22", "2026-12-22T00:00:00Z"},
      {"2026-12-22T10:00", "2026-12-22T10:00:00Z"},
      {"2026-12-22T10:00:00.75Z", "2026-12-22T10:00:00Z"},
      {"2026-12-22T10:00:00+05:00", "2026-12-22T05:00:00Z"},
      {"2026-12-22T10:00:00-0330", "2026-12-22T13:30:00Z"},
      {"2026-12-22T01:00:00+05", "2026-12-21T20:00:00Z"},
      {"2028-02-29T00:00:00Z", "2028-02-29T00:00:00Z"},
      {"2000-02-29", "2000-02-29T00:00:00Z"},
      {"1678-01-01T00:00:00Z", "1678-01-01T00:00:00Z"},
      {"2261-12-31T23:59:59Z", "2261-12-31T23:59:59Z"},
      {"2026-02-31", nullptr},
      {"2026-02-29", nullptr},
      {"1900-02-29", nullptr},
      {"2026-04-31T00:00:00Z", nullptr},
      {"2026-13-01T00:00:00", nullptr},
      {"2026-12-22T24:00:00Z", nullptr},
      {"2026-12-22T10:60:00Z", nullptr},
      {"2026-12-22T10:00:60Z", nullptr},
      {"2026-12-22T10:00:00+25:00", nullptr},
      {"2026-12-22T10:00:00Zjunk", nullptr},
      {"2026-12-22T10:00:00.Z", nullptr},
      {"2026-12-22X10:00:00", nullptr},
      {"26-12-22", nullptr},
      {"yesterday", nullptr},
      {"", nullptr},
      {"1677-12-31T23:59:59Z", nullptr},
      {"1600-01-01", nullptr},
      {"2262-01-01T00:00:00Z", nullptr},
      {"9999-12-31", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = WallClock::ParseIso(c.text);
    if (!c.utc) {
      EXPECT_FALSE(t.has_value());
      continue;
    }
    // ASSERT rather than EXPECT, because the next line dereferences the result; a failure ends the
    // whole test, not only this row.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(WallClock::FormatIso(*t), c.utc);
  }
}

TEST(WallClockMove, AdvancesInsideItsRangeAndRefusesBeyond) {
  // Pinning holds the clock still, so Now changes only through Advance and exact strings can be
  // compared.
  WallClock::Pin(*WallClock::ParseIso("2026-12-22T10:00:00Z"));
  EXPECT_TRUE(WallClock::Advance(std::chrono::hours(26)));
  EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "2026-12-23T12:00:00Z");
  EXPECT_TRUE(WallClock::Advance(std::chrono::hours(-26)));
  EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "2026-12-22T10:00:00Z");
  // From 2026, 2562047 hours (about 292 years) would pass 2261 although the step alone still fits
  // in signed 64-bit nanoseconds; -3100000 hours would land near 1673. A refused move must leave
  // the clock where it was.
  const double hours[] = {2562047.0, -3100000.0, 1e300, -1e300, 1e20};
  for (double h : hours) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(WallClock::Advance(std::chrono::duration<double>(h * 3600.0)));
    EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "2026-12-22T10:00:00Z");
  }
  EXPECT_FALSE(WallClock::Advance(std::chrono::duration<double>(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(WallClock::Advance(std::chrono::duration<double>(std::numeric_limits<double>::quiet_NaN())));
  // Far moves that stay inside the range land exactly.
  EXPECT_TRUE(WallClock::Advance(std::chrono::duration<double>(-3000000.0 * 3600.0)));
  // 3000000 hours are 125000 days, about 342 years. That is more than signed 64-bit nanoseconds
  // hold, yet the target date is in range, so the step must be accepted.
  EXPECT_EQ(WallClock::FormatIso(WallClock::Now()), "1684-09-25T10:00:00Z");
  WallClock::Unpin();
}

}  // namespace
}  // namespace rk
