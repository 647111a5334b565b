#pragma once
// Press and release of the pointer on a UI element, for controls that act while held (steering buttons).
// A press on the element (or on a graphic below it in the hierarchy) runs onPointerDown; the matching
// release runs onPointerUp wherever the pointer then is, as long as the element is still active.
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace rk {

class EventTrigger : public Component {
 public:
  CallbackList<> onPointerDown;
  CallbackList<> onPointerUp;
};

}  // namespace rk
