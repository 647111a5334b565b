#pragma once
// What each quality level costs the renderer. Levels follow QualitySettings (0 = "Very Low" .. 5 = "Ultra");
// a level past the table uses its last row.
#include "platform/render/antialias_mode.h"

namespace rk {

struct RenderQuality {
  float renderScale = 1.0f;     // fraction of the window's pixels the 3D view is drawn at (then stretched)
  bool perPixelFog = true;      // false: fog is computed per vertex (cheaper, coarser on big planes)
  float drawDistance = 400.0f;  // metres; farther objects are skipped (the camera's far plane still applies)
  int sphereDetail = 2;         // 0 coarse .. 2 fine tessellation of spheres and cylinders
  AntialiasMode antialias = AntialiasMode::Msaa4;  // how the 3D view smooths its edges
  // Most taps a camera's radial blur is drawn with (fewer where the blur asks for fewer); below 2 the blur
  // is not drawn at all (the camera's other effects, such as a widened view, still play).
  int blurSamples = 16;
};

RenderQuality RenderQualityForLevel(int level);

// The fraction of the window the 3D view is drawn at: the quality level's scale, lowered further when the
// game asked for a screen resolution below the window's (Screen::SetResolution). Clamped to [0.25, 1].
float EffectiveRenderScale(const RenderQuality& quality, int window_width, int requested_width);

}  // namespace rk
