#pragma once
// A primitive shape drawn with one colour, flat shaded, lit by the directional light and fogged.
// Models of the game are built from these (box, cylinder, sphere, plane, quad), one renderer per part.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/live_set.h"

namespace rk {

// Unit shapes in the object's local space, scaled by its transform.
enum class MeshShape : int {
  Box = 0,       // 1 x 1 x 1, centred
  Cylinder = 1,  // radius 0.5, height 2 along y, centred
  Sphere = 2,    // diameter 1, centred
  Plane = 3,     // 10 x 10 in x/z, facing +y, seen from both sides
  Quad = 4,      // 1 x 1 in x/y, facing -z, seen from both sides
};
inline constexpr int kMeshShapeCount = 5;

// A procedural surface pattern in the shape's texture coordinates, painted in `patternColor`.
enum class MeshPattern : int {
  None = 0,
  Stripes = 1,  // a road: edge lines and a dashed centre line along v
  Checker = 2,  // squares, 4 x 4 per texture repeat
  Sign = 3,     // a panel with a border and bars in place of lettering
};
inline constexpr int kMeshPatternCount = 4;

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  // linear RGBA, 0..1
  MeshPattern pattern = MeshPattern::None;
  glm::vec4 patternColor{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA of the pattern's marks
  glm::vec2 textureScale{1.0f, 1.0f};              // pattern repeats per shape
  glm::vec2 textureOffset{0.0f, 0.0f};             // in repeats; scrolling roads move this
  bool visible = true;                             // false hides it without disabling the component

  void SetColor(float r, float g, float b, float a);
  void SetPatternColor(float r, float g, float b, float a);
  void SetTextureOffset(float u, float v);

  void OnEnable() override;
  void OnDisable() override;

  // Every active, enabled renderer of every engine (the renderer filters by engine).
  static const std::vector<MeshRenderer*>& Live() { return LiveSet<MeshRenderer>::items(); }

 private:
  friend class LiveSet<MeshRenderer>;
  int32_t live_slot_ = -1;
};

}  // namespace rk
