// The --frame-stats summary: percentiles over every frame, the governor's changes in order, and the
// figures of the frames after its last change (the settled picture) alone.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace rk {
namespace {

TEST(FrameStatsTest, TheSettledLineCountsOnlyTheFramesAfterTheLastChange) {
  FrameStats stats;
  // One second at full scale and 40 ms, then the governor lowers the picture and frames take 20 ms.
  for (int i = 0; i < 25; ++i) stats.Add(1.0 + i * 0.04, 0.040, 0.040, 1.0f, 0, false);
  for (int i = 0; i < 10; ++i) stats.Add(2.0 + i * 0.02, 0.020, 0.020, 0.5f, 0, true);
  for (int i = 0; i < 30; ++i) stats.Add(2.2 + i * 0.0333, 0.018, 0.0333, 0.5f, 30, true);
  const std::string s = stats.Summary();
  EXPECT_NE(s.find("frame-stats: 65 frames"), std::string::npos) << s;
  EXPECT_NE(s.find("render scale / cap over time: 1.0s 1.00 2.0s 0.50 no-aa 2.2s 0.50 no-aa@30fps"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("settled at 2.2s; after: 30 frames, busy ms p50 18.00 p99 18.00, interval ms p50 33.30"),
            std::string::npos)
      << s;
}

TEST(FrameStatsTest, PercentilesAreNearestRank) {
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({}, 50), 0.0);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({4, 1, 3, 2}, 50), 2.0);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({4, 1, 3, 2}, 75), 3.0);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({4, 1, 3, 2}, 100), 4.0);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({4, 1, 3, 2}, 0), 1.0);
}

}  // namespace
}  // namespace rk
