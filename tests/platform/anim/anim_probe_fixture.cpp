/*
 * Registers the probe's operations and its count, so that animation events can call it by name.
 */
#include "anim_probe.h"
#include "platform/core/registry.h"

namespace rk::testing {

RK_REGISTER(AnimProbe) {
  r.op("Ping", &AnimProbe::Ping);
  r.op("Count", &AnimProbe::Count);
  r.op("Scale", &AnimProbe::Scale);
  r.op("Say", &AnimProbe::Say);
  r.field("pings", &AnimProbe::pings);
}

}  // namespace rk::testing
