#pragma once
// A self-destroying wreck: at creation it flies from where it stands to `target` along an upward arc
// (speed 25, lerpCurve x 10 above the straight line, interpolated from its start position), then destroys
// its object. Without a target it is destroyed at once.
#include "platform/anim/hop_curve.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class TrafficDestroy : public Component {
 public:
  Ref<GameObject> target;                 // where the wreck flies to
  HopCurve lerpCurve = HopCurve::Arch();  // height profile over the flight's normalised time

  static constexpr float kSpeed = 25.0f;   // distance / this = seconds of flight
  static constexpr float kHeight = 10.0f;  // curve x this = lift, units

  void Awake() override;

 private:
  Routine Fly();
};

}  // namespace rk
