/*
 * Keeps the sun's colour and derives its direction from the transform. Awake takes the creation
 * number, while enabling and disabling move the light in and out of the live set.
 */
#include "platform/render/light.h"

#include <glm/geometric.hpp>

#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace rk {

void Light::SetColor(float r, float g, float b, float a) { color = {r, g, b, a}; }
glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

// Serials start at 1, so 0 means Awake has not run yet.
void Light::Awake() { serial_ = NextCreationSerial(); }
void Light::OnEnable() { LiveSet<Light>::Add(this, live_slot_); }
void Light::OnDisable() { LiveSet<Light>::Remove(live_slot_); }

RK_REGISTER(Light) {
  r.field("intensity", &Light::intensity);
  r.property("colorR", [](const Light& l) { return l.color.r; });
  r.property("colorG", [](const Light& l) { return l.color.g; });
  r.property("colorB", [](const Light& l) { return l.color.b; });
  r.op("SetColor", &Light::SetColor);
}

}  // namespace rk
