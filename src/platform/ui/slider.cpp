/*
 * Holds a value within a range and mirrors it in the anchors of the fill and handle. Value changes
 * from code, named fields and the pointer all end in Set, which clamps, stores, redraws and then
 * notifies. Range changes pass the current value through Set again.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/accessor_field.h"

namespace rk {

void Slider::Awake() { UpdateVisuals(); }

float Slider::Clamp(float v) const {
  // The bounds are sorted because std::clamp needs low <= high, and minValue may be the larger
  // one.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  const float clamped = Clamp(v);
  // Compared after clamping, so pushing past an end already reached does not notify.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  // Runs last, so listeners see the new value and the updated visuals.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  const float range = max_ - min_;
  // Avoids dividing by zero when both ends are equal. A reversed range still works: 10 to 0 with
  // value 2.5 gives -7.5 / -10 = 0.75.
  if (range == 0.0f) return 0.0f;
  return std::clamp((value_ - min_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  if (!std::isfinite(n)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v) || v == min_) return;
  min_ = v;
  Set(value_, true);
  // Needed even when Set changes nothing, because the same value now lies at another fraction: 0.5
  // in 0..1 is at 0.5, but in -1..1 at 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v) || v == max_) return;
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == whole_) return;
  whole_ = whole;
  // The range is unchanged here, so Set's own redraw is enough.
  Set(value_, true);
}

void Slider::SetValueFromPointer(glm::vec2 canvas_point) {
  const UiRect r = LayoutRect(gameObject());
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? r.size.x : r.size.y;
  if (length <= 0.0f) return;  // a collapsed slider cannot be dragged
  float n = horizontal ? (canvas_point.x - r.min.x) / length : (canvas_point.y - r.min.y) / length;
  // Positions are measured from the left or bottom, so the other two directions flip them: a
  // quarter of the way from the left is 0.75 in RightToLeft. Points beyond the rect are clamped in
  // SetNormalizedValue.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  // Only anchors along the slider's axis are written; the cross axis keeps its layout. At 0.25 the
  // fill spans 0..0.25, or 0.75..1 when reversed.
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - n : n;
  }
}

RK_REGISTER_WITH_ACCESSORS(Slider) {
  r.base<Selectable>();
  r.field("direction", &Slider::direction);
  r.field("onValueChanged", &Slider::onValueChanged);
  info.fields.push_back(AccessorField<Slider>(
      "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }));
  info.fields.push_back(AccessorField<Slider>(
      "minValue", [](const Slider& s) { return s.minValue(); },
      [](Slider& s, float v) { s.SetMinValue(v); }));
  info.fields.push_back(AccessorField<Slider>(
      "maxValue", [](const Slider& s) { return s.maxValue(); },
      [](Slider& s, float v) { s.SetMaxValue(v); }));
  info.fields.push_back(AccessorField<Slider>(
      "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
      [](Slider& s, bool v) { s.SetWholeNumbers(v); }));
  info.fields.push_back(AccessorField<Slider>(
      "normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
      [](Slider& s, float v) { s.SetNormalizedValue(v); }));
}

}  // namespace rk
