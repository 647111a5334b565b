#pragma once
// The directional light (the sun). It shines along its transform's forward (+z). The renderer uses the
// earliest created active one; scenes have one.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/live_set.h"

namespace rk {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.84f, 1.0f};  // RGBA, 0..1
  float intensity = 1.0f;                     // multiplies the colour

  void SetColor(float r, float g, float b, float a);
  // The direction the light travels, in world space (unit length).
  glm::vec3 direction() const;

  uint64_t creationOrder() const { return serial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Light*>& Live() { return LiveSet<Light>::items(); }

 private:
  friend class LiveSet<Light>;
  int32_t live_slot_ = -1;
  uint64_t serial_ = 0;
};

}  // namespace rk
