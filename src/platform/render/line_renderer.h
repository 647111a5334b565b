#pragma once
// A line through a list of positions (the career map's guidance line). Data only: the renderer draws it.
// `positionCount` may be written directly (as the scene's code does); the list follows it, new positions
// starting at the origin and surplus ones dropped.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/live_set.h"

namespace rk {

class LineRenderer : public Component {
 public:
  int positionCount = 0;    // below 0 counts as 0
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1.0f};
  bool useWorldSpace = true;  // false: positions are local to the object's transform
  bool loop = false;          // the last position joins the first

  void setWidth(float width) { startWidth = endWidth = width; }
  void setColour(const glm::vec4& colour) { startColour = endColour = colour; }

  // Index out of [0, positionCount) is logged and ignored (reads give the origin).
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  // Replaces every position; positionCount becomes the number given.
  void SetPositions(std::span<const glm::vec3> positions);
  // The positions as drawn (exactly positionCount of them), in world space when useWorldSpace.
  std::span<const glm::vec3> positions() const;
  // Position `index` in world space whatever useWorldSpace says.
  glm::vec3 WorldPosition(int index) const;

  void OnEnable() override;
  void OnDisable() override;

  // The lines that are active and enabled, for the renderer (no walk over the scene's objects).
  static const std::vector<LineRenderer*>& Live() { return LiveSet<LineRenderer>::items(); }
  uint64_t creationOrder() const { return serial_; }

 private:
  friend class LiveSet<LineRenderer>;
  int count() const { return positionCount < 0 ? 0 : positionCount; }
  void Fit() const;

  mutable std::vector<glm::vec3> positions_;
  int32_t live_slot_ = -1;
  uint64_t serial_ = NextCreationSerial();  // drawing order among lines, as they were made
};

}  // namespace rk
