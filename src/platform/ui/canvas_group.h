#pragma once
// A panel's fade and its switches, applied to the panel and everything below it: the alpha multiplies the
// colours of every element below (read clamped to 0..1, so a fade may step past 0 or 1), `interactable`
// false makes every control below non-interactable, `blocksRaycasts` false lets the pointer through.
// A panel faded to alpha 0 no longer catches the pointer either.
#include "platform/core/component.h"

namespace rk {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one do not apply.
  bool ignoreParentGroups = false;
};

// The combined effect of the groups at and above an object (only enabled groups on active objects count).
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace rk
