#pragma once
// The barrier arm of a toll plaza. The plaza's volume (tag "ToolPlaza") carries an animator whose states
// the rickshaw plays: "ToolPlaza" when it drives in (the arm swings up), "ToolPlazaidle" when it leaves
// (the arm swings down). The arm turns about its pivot at `swingSpeed` towards the state's angle.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Animator;

class TollBarrier : public Component {
 public:
  Ref<GameObject> arm;        // turned about its local z at the kerb end
  float openAngle = 80.0f;    // degrees up when open
  float swingSpeed = 120.0f;  // degrees per second
  float angle = 0.0f;         // degrees up now
  bool open = false;          // the plaza's animator is in "ToolPlaza"

  void Update() override;
};

}  // namespace rk
