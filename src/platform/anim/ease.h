#pragma once
// Easing curves of tweens: the fraction of the way done for a fraction of the time, both from 0 to 1.
// The values are stable (scenes set them by number).
namespace rk {

enum class Ease {
  Linear = 0,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

// t is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1. The Back curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace rk
