#pragma once
// A collectable of a chain on the road (coin or checkpoint): collecting it leaves an effect and shows the
// next item of the chain; only one item of a chain is visible at a time.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class coineffect : public Component {
 public:
  const ObjectTemplate* effect = nullptr;  // the collect effect, made at the item's pose
  Ref<GameObject> nextcheckpoint;          // the next item of the chain, or none

  void C_ffect();
  void CheckpointEnabler();
};

}  // namespace rk
