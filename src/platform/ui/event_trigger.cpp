#include "platform/ui/event_trigger.h"

#include "platform/core/registry.h"

namespace rk {

RK_REGISTER(EventTrigger) {}

}  // namespace rk
