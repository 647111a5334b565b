/*
 * Converts antialiasing modes to names and back, and to sample counts. The reverse lookup compares
 * against the forward one, so each spelling lives in a single switch.
 */
#include "platform/render/antialias_mode.h"

#include <array>

namespace rk {
namespace {
// The name lookup tries only these entries: a mode missing here would have a name but could not be
// found by it.
constexpr std::array<AntialiasMode, 5> kModes{AntialiasMode::None, AntialiasMode::Fxaa, AntialiasMode::Msaa2,
                                              AntialiasMode::Msaa4, AntialiasMode::Edges};
}  // namespace

const char* AntialiasModeName(AntialiasMode mode) {
  switch (mode) {
    case AntialiasMode::Fxaa:
      return "Fxaa";
    case AntialiasMode::Msaa2:
      return "Msaa2";
    case AntialiasMode::Msaa4:
      return "Msaa4";
    case AntialiasMode::Edges:
      return "Edges";
    case AntialiasMode::None:
      break;
  }
  // Also the answer for a value outside the enum, so the result is never null.
  return "None";
}

std::optional<AntialiasMode> AntialiasModeFromName(std::string_view name) {
  for (AntialiasMode m : kModes)
    if (name == AntialiasModeName(m)) return m;
  return std::nullopt;
}

int AntialiasSamples(AntialiasMode mode) {
  switch (mode) {
    case AntialiasMode::Msaa2:
      return 2;
    case AntialiasMode::Msaa4:
      return 4;
    case AntialiasMode::None:
    case AntialiasMode::Fxaa:
    case AntialiasMode::Edges:
      break;
  }
  return 1;
}

}  // namespace rk
