/*
 * Turns a camera's transform and lens settings into matrices, and projects world points through
 * them to the viewport and then the screen. WorldToScreenPoint builds on WorldToViewportPoint,
 * which takes its aspect from the current screen size and the viewport rectangle. Enabled cameras
 * sit in a live set, which main() searches by tag and creation serial.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/app_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"

namespace rk {

void Camera::SetBackgroundColor(float r, float g, float b, float a) { backgroundColor = {r, g, b, a}; }
void Camera::SetViewport(float x, float y, float width, float height) { rect = {x, y, width, height}; }

glm::mat4 Camera::ViewMatrix() const {
  // The engine's camera looks along +z; the renderer's along -z: mirror z after the inverse pose.
  const Transform& t = transform();
  // Built from position and rotation alone, so the transform's scale never stretches the view.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  aspect = aspect > 0.0f ? aspect : 1.0f;
  const float near = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near even when the fields are equal or swapped; equal planes would divide by
  // zero in the projection.
  const float far = std::max(farClipPlane, near + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, near, far);
  }
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, near, far);
}

float Camera::Aspect() const {
  const float w = static_cast<float>(Screen::width) * rect.width;
  const float h = static_cast<float>(Screen::height) * rect.height;
  // A viewport or screen of no height gives 1 instead of a division by zero.
  return h > 0.0f ? w / h : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(Aspect()) * view;
  // View space looks down -z, so the sign is flipped to make points in front positive.
  const float distance = -view.z;
  // In perspective w is zero for a point in the camera's own plane, which has no projection; the
  // viewport's centre stands in for it.
  if (clip.w == 0.0f) return {0.5f, 0.5f, distance};
  const float x = clip.x / clip.w, y = clip.y / clip.w;
  // Behind the camera the perspective divide mirrors the point; keep the side it is on.
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  // With rect.x 0.75, rect.width 0.25 and a 1000 pixel wide screen, a point at viewport x 0.5
  // lands at pixel 875.
  return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

// Taken here and not in OnEnable, so switching a camera off and on keeps its place in the order
// main() compares.
void Camera::Awake() { serial_ = NextCreationSerial(); }
void Camera::OnEnable() { LiveSet<Camera>::Add(this, live_slot_); }
void Camera::OnDisable() { LiveSet<Camera>::Remove(live_slot_); }

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Live()) {
    if (!c->gameObject().CompareTag(tags::kMainCamera)) continue;
    // The earliest created camera wins, as a walk of the scene would find it.
    if (!best || c->serial_ < best->serial_) best = c;
  }
  return best;
}

RK_REGISTER(Camera) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClipPlane", &Camera::nearClipPlane);
  r.field("farClipPlane", &Camera::farClipPlane);
  r.field("orthographic", &Camera::orthographic);
  r.field("orthographicSize", &Camera::orthographicSize);
  r.field("clearFlags", &Camera::clearFlags);
  r.field("depth", &Camera::depth);
  r.field("cullingMask", &Camera::cullingMask);
  r.op("SetBackgroundColor", &Camera::SetBackgroundColor);
  r.op("SetViewport", &Camera::SetViewport);
}

}  // namespace rk
