#pragma once
// The geometry of drawn UI, without any drawing: which procedural shape a sprite name stands for, and the
// outline of a partly filled image. Screen space here is pixels with the origin at the top left, y down.
#include <array>
#include <glm/vec2.hpp>
#include <span>
#include <string_view>

#include "platform/ui/image.h"

namespace rk {

enum class SpriteShape { Rect, RoundedRect, Circle, ArrowLeft, ArrowRight, Star, Coin };

// By words in the sprite's name, case-insensitive: "circle", "knob", "dot", "ring" → Circle; "coin" → Coin;
// "star" → Star; "left", "back", "prev" → ArrowLeft; "right", "next", "arrow" → ArrowRight; "round",
// "button", "panel", "bg", "background", "frame", "bar", "slider" → RoundedRect; empty or anything else →
// Rect.
SpriteShape SpriteShapeFor(std::string_view sprite);

// A fan for a radial fill: points[0] is the centre, then the outline from the start of the fill to its end.
struct FillFan {
  static constexpr int kMaxPoints = 66;
  std::array<glm::vec2, kMaxPoints> points{};
  int count = 0;  // 0 when nothing is filled
  std::span<const glm::vec2> span() const { return {points.data(), static_cast<size_t>(count)}; }
};

// The filled part of the rect (min/max in pixels, origin top left) for a Radial90/180/360 fill of
// `amount` 0..1. `elliptic` follows the inscribed ellipse instead of the rect's edge (round sprites).
// Fill origins: Radial360 0 bottom, 1 right, 2 top, 3 left; Radial180 0 bottom, 1 left, 2 top,
// 3 right; Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
FillFan RadialFill(glm::vec2 min, glm::vec2 max, Image::FillMethod method, int origin, bool clockwise,
                   float amount, bool elliptic);

// The clip rect of a Horizontal or Vertical fill (origin 0 left / bottom, 1 right / top).
void LinearFillRect(glm::vec2 min, glm::vec2 max, Image::FillMethod method, int origin, float amount,
                    glm::vec2* clip_min, glm::vec2* clip_max);

}  // namespace rk
