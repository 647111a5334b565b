#pragma once
// The sprites the UI knows by name, with their natural size in reference units (what an image shows at
// "native size"). The renderer draws a sprite by its name; this only keeps the sizes.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace rk {

struct SpriteCatalog {
  static void Set(std::string_view name, glm::vec2 size);
  static std::optional<glm::vec2> SizeOf(std::string_view name);
  static void Clear();
};

}  // namespace rk
