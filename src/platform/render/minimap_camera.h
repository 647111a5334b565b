#pragma once
// A minimap: the camera on the same object looks straight down on a followed object from `height` metres
// above it, each frame after the object has moved (LateUpdate), with the object's heading at the top of
// the view when `rotateWithTarget` is set (north at the top otherwise). Which layers it shows, its
// viewport (a corner of the screen) and its scale (orthographic size) are the camera's own settings.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class MinimapCamera : public Component {
 public:
  Ref<GameObject> target;        // the object followed; none: the camera stays where it is
  float height = 100.0f;         // m above the target
  bool rotateWithTarget = true;  // the target's heading points up in the view

  // Puts the camera over the target at once.
  void Follow();

  void LateUpdate() override { Follow(); }
};

}  // namespace rk
