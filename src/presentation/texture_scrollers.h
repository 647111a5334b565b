#pragma once
// Scrolling textures: the main texture offset of a renderer moves with game time, at a fixed rate
// (`MoveTexture`, along u) or at the run speed or a set rate (`Offsetmove`, along v).
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace rk {

// Each frame: offset = (time since start x `scrollSpeed`, 0) on its renderer.
class MoveTexture : public Component {
 public:
  float scrollSpeed = 0.75f;  // texture repeats per second
  Ref<MeshRenderer> rend;     // its own renderer, taken before the first frame when unset

  void Start() override;
  void Update() override;
};

// Each frame: `offset` = time since start x (`defaultspeedval` when `defaultspeed`, else the run speed), and
// material number `materialno` gets the offset (0, `offset`). The materials are the renderers on `rend`'s
// object in the order they were added (0 = the first); a number with no renderer changes nothing.
class Offsetmove : public Component {
 public:
  Ref<MeshRenderer> rend;  // its own renderer, taken before the first frame when unset
  int materialno = 0;
  bool defaultspeed = false;     // true: scroll at `defaultspeedval` instead of the run speed
  float defaultspeedval = 0.0f;  // texture repeats per second
  float offset = 0.0f;           // the last offset set, in repeats

  void Start() override;
  void Update() override;

 private:
  std::vector<MeshRenderer*> materials_;
};

}  // namespace rk
