/*
 * Stores sprite sizes in one process-wide map, created on first use. Setting a known name replaces
 * its size.
 */
#include "platform/ui/sprite_catalog.h"

#include <map>
#include <string>

namespace rk {
namespace {

// std::less<> lets find take a string_view without building a string for each lookup.
std::map<std::string, glm::vec2, std::less<>>& Sizes() {
  static std::map<std::string, glm::vec2, std::less<>> sizes;
  return sizes;
}

}  // namespace

void SpriteCatalog::Set(std::string_view name, glm::vec2 size) { Sizes()[std::string(name)] = size; }

std::optional<glm::vec2> SpriteCatalog::SizeOf(std::string_view name) {
  const auto& sizes = Sizes();
  const auto it = sizes.find(name);
  if (it == sizes.end()) return std::nullopt;
  return it->second;
}

void SpriteCatalog::Clear() { Sizes().clear(); }

}  // namespace rk
