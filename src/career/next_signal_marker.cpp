#include "career/next_signal_marker.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace rk {
namespace {

MinimapNavigation* ActiveGuide(const std::vector<Ref<MinimapNavigation>>& guides) {
  for (const Ref<MinimapNavigation>& g : guides)
    if (MinimapNavigation* nav = g.get(); nav && nav->enabled() && nav->gameObject().activeInHierarchy())
      return nav;
  return nullptr;
}

// Cosine of the largest angle between a stop line's facing and the route for the line to be on the route.
constexpr float kAlong = 0.7f;

}  // namespace

void NextSignalMarker::Hide() {
  signal.clear();
  state.clear();
  axis = -1;
  distance = -1.0f;
  if (SignalHead* h = head.get()) h->gameObject().SetActive(false);
}

void NextSignalMarker::Refresh() {
  MinimapNavigation* nav = ActiveGuide(guides);
  GameObject* player = nav ? nav->Player.get() : nullptr;
  if (!nav || !player || nav->currentPoint < 0) return Hide();
  // Walk the route ahead: from the rickshaw through the points not yet passed. The first stop line met
  // (a light's red-light volume, by its projection on a segment) is the next light.
  glm::vec2 from{player->transform().position().x, player->transform().position().z};
  float before = 0.0f;
  const TrafficSignal* best = nullptr;
  const GameObject* best_line = nullptr;
  int best_axis = -1;
  float best_along = 0.0f;
  for (size_t k = static_cast<size_t>(nav->currentPoint) + 1; k < nav->Points.size() && !best; ++k) {
    const GameObject* p = nav->Points[k].get();
    if (!p) continue;
    const glm::vec2 to{p->transform().position().x, p->transform().position().z};
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-3f) continue;
    const glm::vec2 dir = d / len;
    for (const Ref<TrafficSignal>& ref : signals) {
      const TrafficSignal* s = ref.get();
      if (!s || !s->gameObject().activeInHierarchy()) continue;
      // A light of one road holds traffic both ways; a junction's volume holds only the drivers coming
      // into the junction along it, so the one on the road the route leaves by does not count.
      const bool both_ways = s->volumes[0].size() + s->volumes[1].size() == 1;
      for (int ax = 0; ax < 2; ++ax) {
        for (const Ref<GameObject>& v : s->volumes[static_cast<size_t>(ax)]) {
          const GameObject* line = v.get();
          if (!line) continue;
          const glm::vec3 at = line->transform().position();
          const glm::vec3 f3 = line->transform().rotation() * glm::vec3(0, 0, 1);
          const float facing = glm::dot(glm::vec2(f3.x, f3.z), dir);
          if ((both_ways ? std::abs(facing) : facing) < kAlong) continue;
          const glm::vec2 c{at.x, at.z};
          const float t = glm::dot(c - from, dir);
          if (t < 0.0f || t > len || glm::length(c - (from + dir * t)) > reach) continue;
          if (!best || before + t < best_along) {
            best = s;
            best_line = line;
            best_axis = ax;
            best_along = before + t;
          }
        }
      }
    }
    before += len;
    from = to;
  }
  if (!best) return Hide();
  const SignalLight light = best->Light(best_axis);
  signal = best->gameObject().name.str();
  axis = best_axis;
  distance = best_along;
  SignalHead* h = head.get();
  if (!h) {
    state = SignalLightName(light);
    return;
  }
  if (!h->gameObject().activeSelf()) h->gameObject().SetActive(true);
  if (state != SignalLightName(light)) h->Show(light);
  state = SignalLightName(light);
  // Over the stop line, its lamps along the rickshaw's heading so the red one is at the minimap's top.
  const glm::vec3 fwd = player->transform().rotation() * glm::vec3(0, 0, 1);
  Transform& at = h->transform();
  at.setPosition(best_line->transform().position() * glm::vec3(1, 0, 1) + glm::vec3(0, height, 0));
  at.setRotation(glm::angleAxis(std::atan2(fwd.x, fwd.z), glm::vec3(0, 1, 0)));
}

RK_REGISTER(NextSignalMarker) {
  r.field("guides", &NextSignalMarker::guides);
  r.field("signals", &NextSignalMarker::signals);
  r.field("head", &NextSignalMarker::head);
  r.field("reach", &NextSignalMarker::reach);
  r.field("height", &NextSignalMarker::height);
  r.field("signal", &NextSignalMarker::signal);
  r.field("state", &NextSignalMarker::state);
  r.field("axis", &NextSignalMarker::axis);
  r.field("distance", &NextSignalMarker::distance);
  r.op("Refresh", &NextSignalMarker::Refresh);
}

}  // namespace rk
