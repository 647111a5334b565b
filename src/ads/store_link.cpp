/*
 * Builds a store address from an identifier and opens it. Open relies on Address, which relies on
 * IsPackageIdentifier, so text that fails the check never reaches the device.
 */
#include "ads/store_link.h"

#include "platform/core/log.h"
#include "platform/device/device.h"

namespace rk {
namespace {
constexpr size_t kMaxPackageIdentifier = 255;

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool StoreLink::IsPackageIdentifier(std::string_view id) {
  // The empty test must come first, because front() on an empty view is undefined.
  if (id.empty() || id.size() > kMaxPackageIdentifier || !Letter(id.front())) return false;
  char previous = 0;
  for (char c : id) {
    // Refuses an empty segment: "a..b" fails at its second dot.
    if (c == '.' && (previous == '.' || previous == 0)) return false;
    if (!Letter(c) && !Digit(c) && c != '_' && c != '.') return false;
    previous = c;
  }
  // A trailing dot, as in "com.game.", gets through the loop and is refused here.
  return previous != '.';
}

std::optional<std::string> StoreLink::Address(std::string_view gamelink) {
  if (!IsPackageIdentifier(gamelink)) return std::nullopt;
  return detailsAddress + std::string(gamelink);
}

bool StoreLink::Open(std::string_view gamelink) {
  const auto address = Address(gamelink);
  if (!address) {
    log::warn("store link refused: '" + std::string(gamelink) + "' is not a package identifier");
    return false;
  }
  return Device::OpenURL(*address);
}

}  // namespace rk
