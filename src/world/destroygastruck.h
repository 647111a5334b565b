#pragma once
// Animation-event receiver on the gas truck's and the helicopter's animated part. The events of their
// animations call these operations by name: "finish" (end of the gas truck's destroy animation),
// "finishHeli" (end of the helicopter's) and "defaultanim".
#include "platform/core/component.h"

namespace rk {

class Animator;

class Destroygastruck : public Component {
 public:
  Ref<Animator> animator;  // its own animation controller, taken when enabled

  void OnEnable() override;

  // Blast again, crash sound, and knock-away of the root object's MoveObject.
  void finish();
  // Crash sound and knock-away of the root object's MoveObject.
  void finishHeli();
  // Returns the animation to state "default".
  void defaultanim();
};

}  // namespace rk
