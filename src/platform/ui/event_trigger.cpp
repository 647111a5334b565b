/*
 * Makes the two pointer callback lists reachable by name through the registry.
 */
#include "platform/ui/event_trigger.h"

#include "platform/core/registry.h"

namespace rk {

RK_REGISTER(EventTrigger) {
  r.field("onPointerDown", &EventTrigger::onPointerDown);
  r.field("onPointerUp", &EventTrigger::onPointerUp);
}

}  // namespace rk
