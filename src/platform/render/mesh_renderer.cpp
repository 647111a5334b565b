/*
 * Holds the look of one drawn shape as plain data and joins the live set while enabled. The
 * setters replace whole values, and the registration offers them by name.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/registry.h"

namespace rk {

void MeshRenderer::SetColor(float r, float g, float b, float a) { color = {r, g, b, a}; }
void MeshRenderer::SetPatternColor(float r, float g, float b, float a) { patternColor = {r, g, b, a}; }
// Replaces the offset instead of adding to it, so a scrolling caller passes the running total.
void MeshRenderer::SetTextureOffset(float u, float v) { textureOffset = {u, v}; }

void MeshRenderer::OnEnable() { LiveSet<MeshRenderer>::Add(this, live_slot_); }
// Removal moves the last item into the freed slot, so order in the set can change.
void MeshRenderer::OnDisable() { LiveSet<MeshRenderer>::Remove(live_slot_); }

RK_REGISTER(MeshRenderer) {
  r.field("shape", &MeshRenderer::shape);
  r.field("pattern", &MeshRenderer::pattern);
  r.field("visible", &MeshRenderer::visible);
  // Colour channels are registered with getters alone; SetColor takes all four together.
  r.property("colorR", [](const MeshRenderer& m) { return m.color.r; });
  r.property("colorG", [](const MeshRenderer& m) { return m.color.g; });
  r.property("colorB", [](const MeshRenderer& m) { return m.color.b; });
  r.property("colorA", [](const MeshRenderer& m) { return m.color.a; });
  r.op("SetColor", &MeshRenderer::SetColor);
  r.op("SetPatternColor", &MeshRenderer::SetPatternColor);
  r.op("SetTextureOffset", &MeshRenderer::SetTextureOffset);
}

}  // namespace rk
