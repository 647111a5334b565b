/*
 * Checks icon lookup by name and by prefixed sprite name, and the UTF-8 text of a glyph, where 0
 * or an empty string means no icon.
 */
#include "platform/ui/ui_icons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rk {
namespace {

TEST(UiIconsTest, TheGameIconsAreThereByNameEachWithItsOwnGlyph) {
  for (const char* name :
       {"coin", "fuel", "star", "lock", "gift", "wrench", "pause", "sound", "camera", "trophy"})
    EXPECT_NE(IconCodepoint(name), 0u) << name;
  std::set<char32_t> seen;
  // insert returns false in `second` for a code point already in the set, so a shared glyph fails
  // here.
  for (const UiIcon& i : UiIcons()) EXPECT_TRUE(seen.insert(i.codepoint).second) << i.name;
  // Lookup is case-sensitive.
  EXPECT_EQ(IconCodepoint("Trophy"), 0u);
  EXPECT_EQ(IconCodepoint("nothing"), 0u);
}

TEST(UiIconsTest, OnlyIconPrefixedSpritesAreIcons) {
  EXPECT_EQ(IconForSprite("icon:gift"), IconCodepoint("gift"));
  EXPECT_EQ(IconForSprite("gift"), 0u);
  EXPECT_EQ(IconForSprite("icon:"), 0u);
  EXPECT_EQ(IconForSprite("icon:nope"), 0u);
}

TEST(UiIconsTest, IconTextIsTheGlyphInUtf8) {
  // U+F091 (trophy) is EF 82 91.
  EXPECT_EQ(IconText("trophy"), std::string("\xEF\x82\x91"));
  EXPECT_EQ(IconText("unknown"), "");
}

}  // namespace
}  // namespace rk
