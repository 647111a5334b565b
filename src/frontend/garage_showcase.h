#pragma once
// Two drag-to-turn behaviours for showcase models.
//
// rotateCar: an idle spin of `sensitivity` degrees a frame about the object's up axis; while the pointer is
// held, the drag turns it instead, by -(dx + dy) x `sensitivity` degrees for the pointer's movement in
// screen pixels since the last frame. It stands still while the garage's start panel is shown.
//
// Spinner: a flick to spin. A press stops it; a drag along "Mouse X" turns it by the drag and sets the
// direction; let go, the spin eases back to 0.5 degrees a frame in the last direction.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace rk {

class rotateCar : public Component {
 public:
  float sensitivity = 0.4f;        // degrees per pixel of drag, and of the idle spin per frame (scene)
  glm::vec3 mouseReference{0.0f};  // the pointer position remembered, pixels
  glm::vec3 mouseOffset{0.0f};     // the pointer's movement since then, pixels
  glm::vec3 rotation{0.0f};        // the last turn, Euler degrees

  void Start() override;
  void Update() override;
};

class Spinner : public Component {
 public:
  float f_lastX = 0.0f;
  float f_difX = 0.5f;  // degrees per frame of the spin
  int i_direction = 1;  // 1 or -1

  void Update() override;
};

}  // namespace rk
