#include "platform/render/render_quality.h"

#include <algorithm>
#include <array>

namespace rk {
namespace {
constexpr std::array<RenderQuality, 6> kLevels{{
    // Anti-aliasing from Medium up: edges of the flat-shaded models read jagged without it. Medium and
    // High smooth the outlines with faded strips a pixel wide at full resolution: in a software
    // rasteriser that costs about a millisecond a frame at 1280 x 720, where 2x multisampling at 0.8
    // scale cost 19-26 ms and the full-screen edge filter more still. The top levels take 4x
    // multisampling, which a graphics card does for little and which also smooths where two surfaces
    // cross. The lowest levels keep the cheapest path (one pass below full resolution, no smoothing).
    //
    // The radial blur (a boost, the jet ride) from High up: it needs the whole view drawn into a texture
    // and read back once per tap, which in a software rasteriser at 1280 x 720 adds about 7 ms a frame
    // with 4 taps (High, boosting: 120 -> 67 fps) and more with the blur's own 8. Medium is the level a
    // first start plays at and must hold its rate on such machines: below High a boost shows its widened
    // view without the blur.
    {0.60f, false, 150.0f, 0, AntialiasMode::None, 0},   // Very Low
    {0.70f, false, 200.0f, 0, AntialiasMode::None, 0},   // Low
    {1.00f, false, 260.0f, 1, AntialiasMode::Edges, 0},  // Medium
    {1.00f, true, 330.0f, 1, AntialiasMode::Edges, 4},   // High
    {1.00f, true, 420.0f, 2, AntialiasMode::Msaa4, 8},   // Very High
    {1.00f, true, 600.0f, 2, AntialiasMode::Msaa4, 16},  // Ultra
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
