#pragma once
// Rectangles of the UI and the canvas geometry. The UI is laid out in a reference space of 1280 x 720
// units, origin at the bottom-left corner, y up. The screen shows it scaled to fit: one reference unit is
// `scale` pixels, scale = min(width / 1280, height / 720), and the canvas grows along the other axis so that
// it still covers the whole screen (a 1280 x 1024 window has a canvas of 1280 x 1024 units, scale 1).
#include <glm/vec2.hpp>

namespace rk {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Half-open: a point on the right or top edge is outside, so two rects that touch never both hold it.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

struct CanvasGeometry {
  float scale = 1.0f;                                 // pixels per reference unit
  glm::vec2 size{kReferenceWidth, kReferenceHeight};  // the canvas in reference units
};

// For the current Screen::width x Screen::height (a screen without area gives the reference canvas).
CanvasGeometry CurrentCanvas();
CanvasGeometry CanvasFor(int width_px, int height_px);

// Reference units <-> pixels (both with the origin at the bottom-left).
glm::vec2 PixelsToReference(glm::vec2 pixels);
UiRect ReferenceToPixels(const UiRect& r);
// The same rect in pixels with the origin at the top-left corner and y down (for drawing).
UiRect ReferenceToPixelsTopLeft(const UiRect& r);

}  // namespace rk
