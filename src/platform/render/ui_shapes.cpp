/*
 * Matches sprite names to shapes and computes which part of a rect a fill covers. Radial fills
 * become a fan of points around a centre, found by casting rays to the rect's edge or by following
 * its ellipse; linear fills become a clip rect. Both treat a NaN or infinite amount as zero and
 * clamp the rest to 0..1. No state is kept between calls.
 */
#include "platform/render/ui_shapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace rk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool Has(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

// How far a ray from `c` (inside the rect or on its edge) along unit `d` runs before it leaves the rect.
float Exit(glm::vec2 c, glm::vec2 d, glm::vec2 min, glm::vec2 max) {
  // The nearest side the ray heads for wins; near-zero components are skipped to avoid dividing by
  // them. From (50, 50) along (0.6, 0.8) in a 200 x 100 rect, x allows 250 and y 62.5, so the
  // result is 62.5.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (max.x - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (min.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (max.y - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (min.y - c.y) / d.y);
  return std::max(0.0f, t);
}

}  // namespace

SpriteShape SpriteShapeFor(std::string_view sprite) {
  std::string s(sprite);
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s.empty()) return SpriteShape::Rect;
  // The first match wins, so the order of these tests is part of the result: "coin_frame" is a
  // Coin, and "arrow_left" must meet "left" before "arrow".
  if (Has(s, "coin")) return SpriteShape::Coin;
  if (Has(s, "star")) return SpriteShape::Star;
  if (Has(s, "circle") || Has(s, "knob") || Has(s, "dot") || Has(s, "ring")) return SpriteShape::Circle;
  if (Has(s, "left") || Has(s, "back") || Has(s, "prev")) return SpriteShape::ArrowLeft;
  if (Has(s, "right") || Has(s, "next") || Has(s, "arrow")) return SpriteShape::ArrowRight;
  for (std::string_view w : {"round", "button", "panel", "bg", "background", "frame", "bar", "slider"})
    if (Has(s, w)) return SpriteShape::RoundedRect;
  return SpriteShape::Rect;
}

FillFan RadialFill(glm::vec2 min, glm::vec2 max, Image::FillMethod method, int origin, bool clockwise,
                   float amount, bool elliptic) {
  FillFan fan;
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  if (amount <= 0.0f) return fan;
  // Wraps negative origins as well: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  // Angles on screen (y down): 0 points right, +90° points down. Clockwise on screen is increasing angle.
  glm::vec2 centre = (min + max) * 0.5f;
  float start = 0.0f, sweep = 2.0f * kPi;
  switch (method) {
    case Image::FillMethod::Radial360: {
      constexpr float starts[] = {kPi / 2, 0.0f, -kPi / 2, kPi};  // bottom, right, top, left
      start = starts[origin];
      break;
    }
    case Image::FillMethod::Radial180: {
      sweep = kPi;
      const glm::vec2 mids[] = {{centre.x, max.y}, {min.x, centre.y}, {centre.x, min.y}, {max.x, centre.y}};
      constexpr float starts[] = {kPi, -kPi / 2, 0.0f, kPi / 2};  // sweeping over the inside of that edge
      centre = mids[origin];
      start = starts[origin];
      // The start moves to the other end of the same half turn. From the bottom edge, clockwise
      // runs left, up, right; counterclockwise runs right, up, left.
      if (!clockwise) start += kPi;
      break;
    }
    case Image::FillMethod::Radial90: {
      sweep = kPi / 2;
      const glm::vec2 corners[] = {{min.x, max.y}, {min.x, min.y}, {max.x, min.y}, {max.x, max.y}};
      constexpr float starts[] = {-kPi / 2, 0.0f, kPi / 2, kPi};
      centre = corners[origin];
      start = starts[origin];
      // Likewise for the quarter: from the bottom-left corner, clockwise goes from up to right and
      // counterclockwise from right to up.
      if (!clockwise) start += kPi / 2;
      break;
    }
    default:
      return fan;
  }
  const float dir = clockwise ? 1.0f : -1.0f;
  const glm::vec2 half = (max - min) * 0.5f;
  const glm::vec2 box_centre = (min + max) * 0.5f;
  // Steps grow with the amount: 0.25 takes 16 steps, so 17 outline points and the centre. A full
  // fill takes 64 steps and exactly fills the 66 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(amount * (FillFan::kMaxPoints - 2))));
  fan.points[0] = centre;
  fan.count = 1;
  for (int i = 0; i <= steps && fan.count < FillFan::kMaxPoints; ++i) {
    const float a = start + dir * sweep * amount * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 d{std::cos(a), std::sin(a)};
    glm::vec2 p;
    if (elliptic && method == Image::FillMethod::Radial360) {
      // Scaling the unit direction by each half side turns the circle into the inscribed ellipse.
      p = box_centre + d * half;
    } else {
      p = centre + d * Exit(centre, d, min, max);
    }
    fan.points[static_cast<size_t>(fan.count++)] = p;
  }
  return fan;
}

void LinearFillRect(glm::vec2 min, glm::vec2 max, Image::FillMethod method, int origin, float amount,
                    glm::vec2* clip_min, glm::vec2* clip_max) {
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  *clip_min = min;
  *clip_max = max;
  if (method == Image::FillMethod::Horizontal) {
    // Between x 100 and 300 an amount of 0.25 keeps 100 to 150, or 250 to 300 with origin 1.
    // Methods that are not linear leave the whole rect.
    const float w = (max.x - min.x) * amount;
    if (origin == 1)
      clip_min->x = max.x - w;
    else
      clip_max->x = min.x + w;
  } else if (method == Image::FillMethod::Vertical) {
    const float h = (max.y - min.y) * amount;
    if (origin == 1)  // from the top (y down on screen)
      clip_max->y = min.y + h;
    else
      clip_min->y = max.y - h;
  }
}

}  // namespace rk
