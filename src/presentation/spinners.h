#pragma once
// Props that turn: `RotateObject` spins about its own axes (and can pop a particle effect shortly after it
// is shown); `rotation` copies a tyre's steering onto a wheel or a mudguard, or spins a propeller.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class RotateObject : public Component {
 public:
  static constexpr float kBounceDelay = 0.5f;  // seconds of game time after enabling

  glm::vec3 rotatevalue{0.0f};  // degrees per second per unit of `speed`, about its own x, y, z
  float speed = 10.0f;
  Ref<GameObject> particle;  // shown by `bounce`; optional

  void OnEnable() override;
  void Update() override;
  // Shows `particle` and plays this object's own tweens.
  void bounce();
};

class rotation : public Component {
 public:
  static constexpr float kAutoRotateDegreesPerSecond = -4500.0f;  // -90 x 50, about its own x

  Ref<GameObject> tyre;       // its parent carries the steering
  bool isTyre = false;        // copy the local angles of `tyre`'s parent
  bool isMudGuard = false;    // world angles (0, local yaw of `tyre`'s parent, 0)
  bool isAutoRotate = false;  // spin about its own x

  void Update() override;
};

}  // namespace rk
