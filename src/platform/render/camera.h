#pragma once
// A view into the scene. Looks along its transform's +z with +y up. Every enabled camera draws, in
// ascending `depth`, into its viewport rectangle; a minimap is a second camera with a small viewport and a
// higher depth.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/live_set.h"

namespace rk {

enum class CameraClear : int {
  SolidColor = 0,  // the viewport is filled with backgroundColor first
  DepthOnly = 1,   // draws over what earlier cameras drew
};

// A rectangle in fractions of the screen, origin at the bottom left (x, y, width, height).
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres, when orthographic
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  ViewportRect rect{};
  float depth = 0.0f;    // lower draws first
  int cullingMask = -1;  // bit n set: objects on layer n are drawn

  void SetBackgroundColor(float r, float g, float b, float a);
  void SetViewport(float x, float y, float width, float height);

  // World to camera space as the renderer uses it (right-handed, looking down -z).
  glm::mat4 ViewMatrix() const;
  // `aspect` is width / height of the viewport in pixels.
  glm::mat4 ProjectionMatrix(float aspect) const;
  float Aspect() const;  // of its viewport on the current screen

  // Pixels of the screen, origin at the bottom left; z is the distance in front of the camera in metres
  // (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Fractions of the viewport (0..1 inside), origin at the bottom left; z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Creation order of cameras (earlier is smaller).
  uint64_t creationOrder() const { return serial_; }

  // The first active, enabled camera tagged "MainCamera" (null when none).
  static Camera* main();
  static const std::vector<Camera*>& Live() { return LiveSet<Camera>::items(); }

 private:
  friend class LiveSet<Camera>;
  int32_t live_slot_ = -1;
  uint64_t serial_ = 0;  // creation order, so `main()` does not depend on the live set's order
};

}  // namespace rk
