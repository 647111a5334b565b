#pragma once
// The layout of a UI element relative to its parent's rect: the anchors pick a
// point or an area of the parent's rect (0..1 of it), the pivot is the element's own reference point
// (0..1 of its size), anchoredPosition moves the pivot away from the anchors, and sizeDelta is the size
// beyond the anchor area (the whole size when both anchors are equal). All in reference units.
//
// Also: the transform's local position is added to anchoredPosition (so a tween that
// moves the transform moves the element), and its local scale scales the element and its children about
// the pivot. Rotation is ignored. An object without a RectTransform takes its parent's rect; a Canvas is
// always the whole canvas.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace rk {

class GameObject;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};     // reference units
  glm::vec2 sizeDelta{100.0f, 100.0f};  // reference units

  // Anchors both to one point of the parent, with this size.
  void SetFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Fills the parent's rect with these margins (left, bottom, right, top, reference units).
  void SetStretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

  // The rect in the canvas, reference units, origin bottom-left.
  UiRect CanvasRect() const;
  // The rect on the screen in pixels, origin bottom-left / origin top-left.
  UiRect PixelRect() const;
  UiRect PixelRectTopLeft() const;
};

// The rect of any object in canvas reference units (see RectTransform for the rules).
UiRect LayoutRect(const GameObject& object);

}  // namespace rk
