/*
 * Maps icon names to font codepoints and to text that draws them. Each lookup goes through
 * IconCodepoint, a linear search of a constant table, and 0 means there is no such icon. No table
 * entry uses 0, so the two cannot be confused.
 */
#include "platform/ui/ui_icons.h"

#include <algorithm>
#include <array>

namespace rk {
namespace {

// Font Awesome 4.7 codepoints. Fuel is the drop ("tint"): 4.7 has no pump.
constexpr std::array<UiIcon, 32> kIcons{{
    {"coin", 0xf155},   {"fuel", 0xf043},      {"star", 0xf005},    {"star-empty", 0xf006}, {"lock", 0xf023},
    {"unlock", 0xf09c}, {"gift", 0xf06b},      {"wrench", 0xf0ad},  {"pause", 0xf04c},      {"play", 0xf04b},
    {"sound", 0xf028},  {"sound-off", 0xf026}, {"music", 0xf001},   {"camera", 0xf030},     {"video", 0xf03d},
    {"trophy", 0xf091}, {"home", 0xf015},      {"restart", 0xf01e}, {"settings", 0xf013},   {"cart", 0xf07a},
    {"check", 0xf00c},  {"close", 0xf00d},     {"back", 0xf060},    {"forward", 0xf061},    {"left", 0xf104},
    {"right", 0xf105},  {"bolt", 0xf0e7},      {"magnet", 0xf076},  {"road", 0xf018},       {"car", 0xf1b9},
    {"heart", 0xf004},  {"clock", 0xf017},
}};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const UiIcon> UiIcons() { return kIcons; }

char32_t IconCodepoint(std::string_view name) {
  const auto it = std::find_if(kIcons.begin(), kIcons.end(), [&](const UiIcon& i) { return i.name == name; });
  return it == kIcons.end() ? 0 : it->codepoint;
}

char32_t IconForSprite(std::string_view sprite) {
  // Sprites without the icon prefix give 0 even if the bare name is in the table.
  if (!sprite.starts_with(kIconSpritePrefix)) return 0;
  return IconCodepoint(sprite.substr(kIconSpritePrefix.size()));
}

std::string IconText(std::string_view name) {
  const char32_t c = IconCodepoint(name);
  // An unknown name gives an empty string instead of an encoded zero.
  if (c == 0) return {};
  // Every codepoint of the set lies in the basic plane above U+07FF: three bytes.
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

}  // namespace rk
