/*
 * Measures the main camera's distance to a box after the frame's logic and switches the parts'
 * renderers from it. `hidden` holds the last state applied, so LateUpdate writes the renderers
 * only on a change, and OnDisable can tell whether there is something to show again.
 */
#include "presentation/near_camera_hide.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace rk {

float NearCameraHide::DistanceTo(const glm::vec3& point) const {
  const BoxCollider* box = bounds.get();
  // The largest float is below no threshold, so parts without a box count as far away and are
  // shown.
  if (!box) return std::numeric_limits<float>::max();
  const Transform& t = box->transform();
  // The nearest point of the box in its own frame, measured back in the world (scale and turn included).
  const glm::vec3 local = t.InverseTransformPoint(point);
  // clamp needs its lower bound at or below the upper one, which a negative size would turn round
  // without abs.
  const glm::vec3 half = glm::abs(box->size.value()) * 0.5f;
  const glm::vec3 nearest = glm::clamp(local, box->center - half, box->center + half);
  // For an unscaled box of size 2 at the origin, a point at x = 5 has its nearest point at x = 1,
  // so the distance is 4.
  return glm::length(point - t.TransformPoint(nearest));
}

void NearCameraHide::LateUpdate() {
  const Camera* cam = Camera::main();
  const bool near = cam && DistanceTo(cam->transform().position()) < nearDistance;
  if (near != hidden) Show(!near);
}

void NearCameraHide::OnDisable() {
  if (hidden) Show(true);
}

void NearCameraHide::Show(bool shown) {
  for (const Ref<MeshRenderer>& r : parts)
    if (MeshRenderer* m = r.get()) m->visible = shown;
  hidden = !shown;
}

RK_REGISTER(NearCameraHide) {
  r.field("bounds", &NearCameraHide::bounds);
  r.field("parts", &NearCameraHide::parts);
  r.field("nearDistance", &NearCameraHide::nearDistance);
  r.property("hidden", [](const NearCameraHide& h) { return h.hidden; });
}

}  // namespace rk
