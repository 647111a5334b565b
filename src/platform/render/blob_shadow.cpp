/*
 * Works out where a ground shadow lies, and how large and dark it is, from the height of the
 * followed object. Compute reads the current transform on each call and stores nothing; enabling
 * and disabling only add and remove the component in the live set.
 */
#include "platform/render/blob_shadow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {

BlobShadow::Footprint BlobShadow::Compute() const {
  const GameObject* target = follow.get();
  const Transform& t = target ? target->transform() : transform();
  const glm::vec3 p = t.position();
  const float rise = std::max(0.0f, p.y - groundHeight - restHeight);
  // A fade height near zero turns fading off instead of dividing by it.
  const float fade = fadeHeight > 1e-3f ? rise / fadeHeight : 0.0f;
  Footprint f;
  f.alpha = std::clamp(opacity * (1.0f - fade), 0.0f, 1.0f);
  f.centre = {p.x, groundHeight, p.z};
  // The object's x axis laid flat; straight up (or no turn to read) falls back to the world's x.
  glm::vec3 ax = t.TransformDirection({1.0f, 0.0f, 0.0f});
  ax.y = 0.0f;
  const float len = glm::length(ax);
  ax = len > 1e-4f ? ax / len : glm::vec3(1.0f, 0.0f, 0.0f);
  // A quarter turn of the flat x axis, so the two stay perpendicular even when the object is
  // tilted.
  const glm::vec3 az{-ax.z, 0.0f, ax.x};
  // With fadeHeight 3, a rise of 1.5 gives fade 0.5: two thirds of the size and half the opacity.
  // The cap stops the shrinking at half.
  const float shrink = 1.0f / (1.0f + std::min(fade, 1.0f));
  f.halfX = ax * (size.x * 0.5f * shrink);
  f.halfZ = az * (size.y * 0.5f * shrink);
  return f;
}

void BlobShadow::OnEnable() { LiveSet<BlobShadow>::Add(this, live_slot_); }
void BlobShadow::OnDisable() { LiveSet<BlobShadow>::Remove(live_slot_); }

RK_REGISTER(BlobShadow) {
  r.field("follow", &BlobShadow::follow);
  r.field("groundHeight", &BlobShadow::groundHeight);
  r.field("restHeight", &BlobShadow::restHeight);
  r.field("opacity", &BlobShadow::opacity);
  r.field("fadeHeight", &BlobShadow::fadeHeight);
}

}  // namespace rk
