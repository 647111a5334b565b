#pragma once
// Objects that follow others: `ClampPositions` copies a target's world position each frame;
// `ScreenMovePoint` keeps a screen marker over a world object, easing towards the object's projection.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace rk {

class ClampPositions : public Component {
 public:
  Ref<GameObject> targetTransform;
  void Update() override;
};

class ScreenMovePoint : public Component {
 public:
  Ref<GameObject> worldObject;         // what the marker tracks
  Ref<Camera> camera;                  // projects it onto the screen
  Ref<GameObject> screenObject;        // the marker, placed in screen pixels (origin bottom left)
  glm::vec2 worldToScreenPoint{0.0f};  // the last projection, pixels
  float followSpeed = 1.0f;            // per second: share of the remaining way closed, at most all of it

  void Update() override;
};

}  // namespace rk
