/*
 * Stores a line's points and keeps their number in step with positionCount, which other code may
 * write directly. No one is told of such a write, so the methods that touch single points or hand
 * out the list call Fit first.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {

void LineRenderer::OnEnable() { LiveSet<LineRenderer>::Add(this, live_slot_); }
void LineRenderer::OnDisable() { LiveSet<LineRenderer>::Remove(live_slot_); }

// Const because readers need it too, hence the mutable list. Going from 3 to 5 appends two
// origins, from 5 to 2 drops the last three, and -1 empties the list.
void LineRenderer::Fit() const {
  const size_t n = static_cast<size_t>(count());
  if (positions_.size() != n) positions_.resize(n, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  Fit();
  // After Fit the list holds exactly count() entries, so this test also bounds the vector access.
  if (index < 0 || index >= count()) {
    log::error("LineRenderer on '" + gameObject().name + "': position " + std::to_string(index) +
               " is out of range (positionCount " + std::to_string(count()) + ")");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  Fit();
  if (index < 0 || index >= count()) return glm::vec3(0.0f);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
  positionCount = static_cast<int>(positions.size());
}

std::span<const glm::vec3> LineRenderer::positions() const {
  // The span views the stored list, so a later change of size can leave it dangling.
  Fit();
  return positions_;
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

RK_REGISTER(LineRenderer) {
  r.field("positionCount", &LineRenderer::positionCount);
  r.field("startWidth", &LineRenderer::startWidth);
  r.field("endWidth", &LineRenderer::endWidth);
  r.field("useWorldSpace", &LineRenderer::useWorldSpace);
  r.field("loop", &LineRenderer::loop);
}

}  // namespace rk
