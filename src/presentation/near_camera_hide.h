#pragma once
// Hides a big object's parts while the main camera is inside it or close to it, so that a camera that ends
// up at a long hazard (the train across the road after the rickshaw ran into it) does not see the screen
// filled by one wall of colour. Checked after the frame's logic: the parts are shown again as soon as the
// camera is `nearDistance` or more away from the box.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class BoxCollider;
class MeshRenderer;

class NearCameraHide : public Component {
 public:
  Ref<BoxCollider> bounds;               // the object's extent (its size and centre); its own object's pose
  std::vector<Ref<MeshRenderer>> parts;  // what is hidden while the camera is near
  float nearDistance = 4.0f;             // metres from the box's surface; inside it counts as 0
  bool hidden = false;                   // the parts are hidden now (read only)

  void LateUpdate() override;
  void OnDisable() override;

  // Metres from `point` (world) to the box of `bounds`, 0 inside it; a large figure without a box.
  float DistanceTo(const glm::vec3& point) const;

 private:
  void Show(bool shown);
};

}  // namespace rk
