#pragma once
// The road scroller and the run speed of scene 3. `scrollSpeed` is the one shared float that scales every
// motion of the endless run: the road, scenery, traffic and pickups stream towards +x at multiples of it.
//
// When enabled (scene start) it sets the run speed to 0. Each frame, while the run speed is below the lane
// runner's `highSpeed` (CarControls::instance), it grows by 2 x frame time; there is no clamp, so the last
// step may pass highSpeed by less than one frame's growth. This rule never lowers it; other writers do
// (revive, paid collisions, boosts).
#include "platform/core/component.h"

namespace rk {

class ScrollTexture : public Component {
 public:
  // Run speed, in units of the run speed (the road moves 6 x this many units per second).
  static inline float scrollSpeed = 0.0f;

  // Growth of the run speed while below highSpeed, per second.
  static constexpr float kGrowthPerSecond = 2.0f;

  void OnEnable() override;
  void Update() override;
};

// Waits that are "factor x 10 / run speed" seconds (spawn spacing, lane-change delays). The run speed is
// 0 at scene start and can be tiny just after it, which would make the wait endless (or absurdly long);
// the divisor is therefore taken as at least kMinWaitRunSpeed, so such a wait is never longer than
// factor x 10 / kMinWaitRunSpeed seconds.
inline constexpr float kMinWaitRunSpeed = 1.0f;
float RunSpeedWait(float factor);

}  // namespace rk
