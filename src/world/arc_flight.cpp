/*
 * Flies one object as a coroutine that recomputes the aim each frame, so a moving target is
 * followed, while the duration stays as first worked out: 10 units at speed 5 take 2 seconds.
 */
#include "world/arc_flight.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/time.h"

namespace rk {

Routine ArcFlight(Ref<GameObject> trans, Ref<GameObject> moveto, float speed, HopCurve curve, float height,
                  ArcStart start) {
  if (!trans || !moveto) co_return;
  const glm::vec3 from = trans->transform().position();
  const float distance = glm::distance(from, moveto->transform().position());
  // Duration in seconds; a flight of no length (or no speed) lands at once.
  const float duration = speed > 0.0f ? distance / speed : 0.0f;
  float t = 0.0f;
  while (t <= 1.0f) {
    // Either object may have gone during the wait.
    if (!trans || !moveto) co_return;
    // The 2.0 puts t past 1, so this frame lands and the loop ends.
    t = duration > 0.0f ? t + Time::deltaTime / duration : 2.0f;
    const float h = curve.Evaluate(t);
    Transform& tr = trans->transform();
    const glm::vec3 p = start == ArcStart::Fixed ? from : tr.position();
    const glm::vec3 aim = moveto->transform().position() + glm::vec3(0.0f, h * height, 0.0f);
    tr.setPosition(p + std::clamp(t, 0.0f, 1.0f) * (aim - p));
    co_await next_frame();
  }
}

}  // namespace rk
