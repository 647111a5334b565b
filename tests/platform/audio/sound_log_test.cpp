// The recording back end's log: a ring of the last plays, oldest first, that owns copies of the names.
#include "platform/audio/sound_log.h"

#include <gtest/gtest.h>

#include <string>

namespace rk {
namespace {

TEST(SoundLog, KeepsTheLastRecordsOldestFirstAndOwnsTheirNames) {
  SoundLog log(3);
  EXPECT_TRUE(log.empty());
  for (int i = 0; i < 5; ++i) {
    std::string name = "source " + std::to_string(i);  // gone after the push: the log keeps its own copy
    PlayedSound s;
    s.source = name;
    s.group = "SFX";
    s.game_time = i;
    log.Push(s);
  }
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].source, "source 2");
  EXPECT_EQ(log[2].source, "source 4");
  EXPECT_EQ(log.back().game_time, 4.0);
  EXPECT_EQ(log[1].group, "SFX");
  double expected = 2.0;
  for (const PlayedSound& s : log) EXPECT_EQ(s.game_time, expected++);
  log.clear();
  EXPECT_EQ(log.size(), 0u);
  EXPECT_EQ(log.begin(), log.end());
}

}  // namespace
}  // namespace rk
