#pragma once
// A smoothed chase camera: after every per-frame update it turns (smoothly) to the target's yaw and to the
// target's pitch plus `Angle`, then keeps its x and y and takes the target's z less the free distance
// behind the target (a ray from `height` above the target backwards along the camera, against
// `lineOfSightMask`, at most `distance` long).
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Cmerafollow : public Component {
 public:
  Ref<GameObject> target;   // what is followed
  float Angle = 20.0f;      // degrees of pitch added to the target's pitch
  float height = 1.0f;      // units of the look-from point above the target
  float smooth = 0.3f;      // seconds: smoothing time of both angles
  float xVelocity = 0.0f;   // degrees per second: smoothing state of the pitch
  float yVelocity = 0.0f;   // ... of the yaw
  int lineOfSightMask = 0;  // layers that block the view (bit n: layer n); empty: nothing blocks
  float distance = 5.0f;    // units: preferred distance behind the target

  void LateUpdate() override;
};

}  // namespace rk
