#include "platform/render/render_quality.h"

#include <algorithm>
#include <array>

namespace rk {
namespace {
constexpr std::array<RenderQuality, 6> kLevels{{
    // Anti-aliasing from Medium up: edges of the flat-shaded models read jagged without it. Medium and
    // High take 2x multisampling, which in a software rasteriser costs clearly less than 4x (every sample
    // is stored and resolved) and less than the edge filter (five full-screen texture reads); the top
    // levels take 4x. The lowest levels keep the cheapest path (one pass, no resolve).
    {0.60f, false, 150.0f, 0, AntialiasMode::None},   // Very Low
    {0.70f, false, 200.0f, 0, AntialiasMode::None},   // Low
    {0.80f, false, 260.0f, 1, AntialiasMode::Msaa2},  // Medium
    {0.90f, true, 330.0f, 1, AntialiasMode::Msaa2},   // High
    {1.00f, true, 420.0f, 2, AntialiasMode::Msaa4},   // Very High
    {1.00f, true, 600.0f, 2, AntialiasMode::Msaa4},   // Ultra
}};
constexpr float kMinScale = 0.25f;
}  // namespace

RenderQuality RenderQualityForLevel(int level) {
  const int i = std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1);
  return kLevels[static_cast<size_t>(i)];
}

float EffectiveRenderScale(const RenderQuality& quality, int window_width, int requested_width) {
  float scale = quality.renderScale;
  if (window_width > 0 && requested_width > 0 && requested_width < window_width)
    scale = std::min(scale, static_cast<float>(requested_width) / static_cast<float>(window_width));
  return std::clamp(scale, kMinScale, 1.0f);
}

}  // namespace rk
