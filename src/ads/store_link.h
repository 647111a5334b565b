#pragma once
// The store page of another game: the app store's details-page address followed by the game's package
// identifier. An identifier from data must be a package identifier (letters, digits, '_' and '.', starting
// with a letter; at most 255 characters); anything else opens nothing. The address goes through the
// device's checked address opener.
#include <optional>
#include <string>
#include <string_view>

namespace rk {

struct StoreLink {
  // The details-page address the identifier is appended to (data/ads.json).
  static inline std::string detailsAddress = "market://details?id=";

  static bool IsPackageIdentifier(std::string_view id);
  // The address for `gamelink`, or none when it is not a package identifier.
  static std::optional<std::string> Address(std::string_view gamelink);
  // Opens it; false when refused.
  static bool Open(std::string_view gamelink);
};

}  // namespace rk
