#pragma once
// A picture: a sprite by name tinted by the colour, or a plain rectangle of the colour without one.
// A filled image shows only `fillAmount` of itself (bars, timers, radial gauges).
#include <string>

#include "platform/ui/graphic.h"

namespace rk {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // name of the sprite; empty draws a plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // which edge or corner the fill starts from (0 = left / bottom)
  bool fillClockwise = true;
  bool preserveAspect = false;

  // 0..1; writes are clamped (a non-number reads as 0).
  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);

  // Sizes the element to its sprite's natural size (sprite_catalog.h); nothing for an unknown sprite.
  void SetNativeSize();

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace rk
