// Text sizes that keep words whole, with a measure where every letter is 0.6 of the size wide.
#include "platform/render/ui_text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rk {
namespace {

float Width(std::string_view word, float size) { return static_cast<float>(word.size()) * 0.6f * size; }

TEST(TextFitTest, TheWidestWordIsBroughtWithinTheWidthAndWordsThatFitKeepTheirSize) {
  const float brake = Width("BRAKE", 60.0f);
  struct Case {
    const char* text;
    float width;
    bool smaller;
  };
  const Case cases[] = {
      {"BRAKE", brake * 0.5f, true},         // one word twice too wide
      {"GAS", brake, false},                 // fits as it is
      {"TAP TO PLAY", brake * 1.2f, false},  // too wide as a line, but each word fits: wrapped between them
      {"A VERYLONGWORD", brake, true},       // the long word decides
      {"BRAKE\nGAS", brake * 0.5f, true},    // lines count as words too
      {"", 1.0f, false},
  };
  for (const Case& c : cases) {
    const float size = SizeKeepingWordsWhole(c.text, 60.0f, c.width, Width);
    if (!c.smaller) {
      EXPECT_EQ(size, 60.0f) << c.text;
      continue;
    }
    EXPECT_LT(size, 60.0f) << c.text;
    EXPECT_GT(size, 1.0f) << c.text;
    // Every word now fits, and only just: the size is not lowered further than it must be.
    float widest = 0.0f;
    std::string word;
    for (const char* p = c.text;; ++p) {
      if (*p == ' ' || *p == '\n' || *p == '\0') {
        if (!word.empty()) widest = std::max(widest, Width(word, size));
        word.clear();
        if (*p == '\0') break;
      } else {
        word += *p;
      }
    }
    EXPECT_LE(widest, c.width) << c.text;
    EXPECT_GT(widest, c.width * 0.95f) << c.text;
  }
}

TEST(TextFitTest, WithoutAMeasureOrAWidthTheSizeStands) {
  EXPECT_EQ(SizeKeepingWordsWhole("BRAKE", 40.0f, 10.0f, nullptr), 40.0f);
  EXPECT_EQ(SizeKeepingWordsWhole("BRAKE", 40.0f, 0.0f, Width), 40.0f);
  EXPECT_EQ(SizeKeepingWordsWhole("BRAKE", 40.0f, -5.0f, Width), 40.0f);
}

}  // namespace
}  // namespace rk
