/*
 * Waking starts one coroutine that awaits the arc flight and only then destroys the object, so the
 * wreck lasts as long as its flight.
 */
#include "world/traffic_destroy.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "world/arc_flight.h"

namespace rk {

void TrafficDestroy::Awake() { StartCoroutine(Fly()); }

Routine TrafficDestroy::Fly() {
  co_await ArcFlight(&gameObject(), target, kSpeed, lerpCurve, kHeight, ArcStart::Fixed);
  engine().Destroy(&gameObject());
}

RK_REGISTER(TrafficDestroy) { r.field("target", &TrafficDestroy::target); }

}  // namespace rk
