/*
 * Converts between pixels and reference units with a scale worked out anew from Screen on each
 * call, so a converted value goes stale when the window is resized.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/core/app_settings.h"

namespace rk {

CanvasGeometry CanvasFor(int width_px, int height_px) {
  CanvasGeometry g;
  if (width_px <= 0 || height_px <= 0) return g;
  const float w = static_cast<float>(width_px), h = static_cast<float>(height_px);
  g.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  g.size = {w / g.scale, h / g.scale};
  return g;
}

CanvasGeometry CurrentCanvas() { return CanvasFor(Screen::width, Screen::height); }

glm::vec2 PixelsToReference(glm::vec2 pixels) { return pixels / CurrentCanvas().scale; }

UiRect ReferenceToPixels(const UiRect& r) {
  const float s = CurrentCanvas().scale;
  return {r.min * s, r.size * s};
}

UiRect ReferenceToPixelsTopLeft(const UiRect& r) {
  UiRect p = ReferenceToPixels(r);
  // On a screen 720 pixels high, a rect at y 100 with height 50 gets top edge 720 - 150 = 570.
  p.min.y = static_cast<float>(Screen::height) - (p.min.y + p.size.y);
  return p;
}

}  // namespace rk
