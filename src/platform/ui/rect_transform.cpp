#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/accessor_field.h"
#include "platform/ui/canvas.h"

namespace rk {
namespace {

// Where an element sits: its pivot in canvas units, its accumulated scale, and its rect in its own units
// relative to the pivot. Children are laid out in these local units, so no division is ever needed (a
// zero scale collapses an element and its children to a point instead of dividing by zero).
struct Frame {
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
  UiRect local;
};

Frame CanvasFrame() {
  return {glm::vec2(0.0f), glm::vec2(1.0f), UiRect{glm::vec2(0.0f), CurrentCanvas().size}};
}

Frame FrameOf(const GameObject& object) {
  if (object.GetComponent<Canvas>()) return CanvasFrame();
  const Transform* parent_transform = object.transform().parent();
  const Frame parent = parent_transform ? FrameOf(parent_transform->gameObject()) : CanvasFrame();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return parent;
  const glm::vec2 anchor_point =
      parent.local.min + parent.local.size * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot);
  const glm::vec3 offset = object.transform().localPosition();
  const glm::vec2 pivot_in_parent = anchor_point + rt->anchoredPosition + glm::vec2(offset.x, offset.y);
  const glm::vec2 size = parent.local.size * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
  const glm::vec3 s = object.transform().localScale();
  Frame f;
  f.origin = parent.origin + parent.scale * pivot_in_parent;
  f.scale = parent.scale * glm::vec2(s.x, s.y);
  f.local = {-size * rt->pivot, size};
  return f;
}

UiRect ToCanvas(const Frame& f) {
  const glm::vec2 a = f.origin + f.scale * f.local.min;
  const glm::vec2 b = f.origin + f.scale * f.local.max();
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo, hi - lo};
}

glm::vec3 ToVec3(glm::vec2 v) { return {v.x, v.y, 0.0f}; }

}  // namespace

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  // With the anchors at the parent's corners, the margins fix size and position for any pivot.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y};
}

UiRect RectTransform::CanvasRect() const { return LayoutRect(gameObject()); }
UiRect RectTransform::PixelRect() const { return ReferenceToPixels(CanvasRect()); }
UiRect RectTransform::PixelRectTopLeft() const { return ReferenceToPixelsTopLeft(CanvasRect()); }

UiRect LayoutRect(const GameObject& object) { return ToCanvas(FrameOf(object)); }

RK_REGISTER_WITH_ACCESSORS(RectTransform) {
  const auto vec2_field = [&info](const char* name, glm::vec2 RectTransform::*member) {
    info.fields.push_back(AccessorField<RectTransform>(
        name, [member](const RectTransform& t) { return ToVec3(t.*member); },
        [member](RectTransform& t, glm::vec3 v) {
          t.*member = {v.x, v.y};
        }));
  };
  vec2_field("anchorMin", &RectTransform::anchorMin);
  vec2_field("anchorMax", &RectTransform::anchorMax);
  vec2_field("pivot", &RectTransform::pivot);
  vec2_field("anchoredPosition", &RectTransform::anchoredPosition);
  vec2_field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace rk
