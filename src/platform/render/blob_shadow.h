#pragma once
// A soft round shadow on the ground under an object: a dark disc drawn blended and flat at `groundHeight`,
// under the followed object's world position and turned with it. As the object rises above its rest height
// (a hop, a jump, a flight) the disc shrinks and fades; it is drawn only while its own object is active, so
// it hides with the vehicle it belongs to.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/live_set.h"

namespace rk {

class GameObject;

class BlobShadow : public Component {
 public:
  Ref<GameObject> follow;      // whose position and turn it follows; its own object when empty
  float groundHeight = 0.03f;  // world y of the disc, metres (just above the road and its markings)
  glm::vec2 size{3.2f, 1.8f};  // metres along the followed object's x and z, at rest
  float restHeight = 0.0f;     // metres of the followed object above the ground when it stands on it
  float opacity = 0.45f;       // 0..1 at rest
  float fadeHeight = 3.0f;     // metres above rest at which the shadow has faded out and shrunk to half

  // Where and how the disc lies this frame: centre on the ground, half extents along its two axes
  // (world, horizontal), and its opacity (0: nothing to draw).
  struct Footprint {
    glm::vec3 centre{0.0f};
    glm::vec3 halfX{0.0f}, halfZ{0.0f};
    float alpha = 0.0f;
  };
  Footprint Compute() const;

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<BlobShadow*>& Live() { return LiveSet<BlobShadow>::items(); }

 private:
  friend class LiveSet<BlobShadow>;
  int32_t live_slot_ = -1;
};

}  // namespace rk
