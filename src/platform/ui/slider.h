#pragma once
// A value between minValue and maxValue, set by code or dragged with the pointer along the slider's rect.
// onValueChanged runs on every change of the value, whoever makes it (SetValueWithoutNotify excepted);
// setting the value it already has is not a change. The optional fill and handle follow the value.
#include "platform/core/callback_list.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace rk {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  CallbackList<float> onValueChanged;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value

  float value() const { return value_; }
  // Clamped to the range (rounded when wholeNumbers); a non-number is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 of the range; 0 for an empty range.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Changing the range or the rounding clamps the value again (and notifies when it moves).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  // The pointer at this canvas point (reference units) sets the value along the slider's rect.
  void SetValueFromPointer(glm::vec2 canvas_point);

  void Awake() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
};

}  // namespace rk
