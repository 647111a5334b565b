#pragma once
// The game's icon set by name. An Image shows an icon when its sprite is "icon:NAME" (for example
// "icon:trophy"); a Text can carry one inline as IconText("gift"). The glyphs come from the icon font
// (Font Awesome 4, Debian's fonts-font-awesome), merged into every size of the UI font; without that font
// the painter falls back to a plain shape.
#include <span>
#include <string>
#include <string_view>

namespace rk {

struct UiIcon {
  std::string_view name;  // lower case, as used after "icon:"
  char32_t codepoint;     // in the icon font
};

// Every icon the UI can draw, in a fixed order.
std::span<const UiIcon> UiIcons();
// The codepoint of an icon by name (case-sensitive), or 0 when there is no such icon.
char32_t IconCodepoint(std::string_view name);
// The icon of a sprite named "icon:NAME", or 0 for any other sprite.
char32_t IconForSprite(std::string_view sprite);
// The icon as UTF-8, to put into a Text ("" for an unknown name).
std::string IconText(std::string_view name);

// The sprite prefix that names an icon.
inline constexpr std::string_view kIconSpritePrefix = "icon:";

}  // namespace rk
