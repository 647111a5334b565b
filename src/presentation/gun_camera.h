#pragma once
// A camera that slides between two mount points: each frame it closes 9 % of the remaining way to
// `zoomedPos` while `zoom` is set, else to `unZoomedPos` (a share per frame, as its buttons expect).
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class GunCamera : public Component {
 public:
  static constexpr float kShare = 0.09f;  // of the remaining way, per frame

  bool zoom = false;
  Ref<GameObject> unZoomedPos;
  Ref<GameObject> zoomedPos;

  void ZoomCam() { zoom = true; }
  void UnZoomCam() { zoom = false; }
  void Update() override;
};

// Copies a target's world position each frame; before its first frame it leaves its parent and goes to the
// world origin.
class Follow : public Component {
 public:
  Ref<GameObject> target;

  void Start() override;
  void Update() override;
};

}  // namespace rk
