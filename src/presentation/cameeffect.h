#pragma once
// The endless run's camera rig: it follows the player's rickshaw across the three middle lanes and eases to
// the distance and height the run manager chooses (its `targetdis` and `camtargetheight`, from the stored
// camera position "Campos"). It sits on the rig, the parent of the run camera; the run manager turns the rig
// and switches this component off for its end cut-scene.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Cameeffect : public Component {
 public:
  // The rig follows sideways while the rickshaw is strictly inside (kFollowMinZ, kFollowMaxZ): in an outer
  // lane (z <= -2.81 or z >= 2.75) it keeps its z until the rickshaw comes back.
  static constexpr double kFollowMinZ = -2.81;
  static constexpr float kFollowMaxZ = 2.75f;

  Ref<GameObject> target;  // the player's rickshaw; the object tagged "Player" when unset
  float swayspeed = 1.0f;  // easing rate, per second: the share of the remaining way closed each second
  static inline bool isfollwcam = true;  // the rig follows the player sideways; true at creation

  void Awake() override;
  void Update() override;
  // After every per-frame update (the rickshaw has steered): x eases towards `targetdis`, y towards
  // `camtargetheight`, z towards the rickshaw's z while `isfollwcam`. Nothing moves without a target;
  // without the run manager only z follows.
  void LateUpdate() override;
};

}  // namespace rk
