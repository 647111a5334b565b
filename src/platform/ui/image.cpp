/*
 * Guards the fill amount and fits an image's rect to its sprite's catalogued size. Named writes to
 * the fill take the same clamped path as code.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/accessor_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_catalog.h"

namespace rk {

void Image::SetFillAmount(float amount) {
  // The finite check comes first because std::clamp would pass a NaN through.
  fill_amount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
  const auto size = SpriteCatalog::SizeOf(sprite);
  RectTransform* rt = GetComponent<RectTransform>();
  // An unknown sprite or a missing RectTransform leaves the layout untouched.
  if (!size || !rt) return;
  // The size is the whole size only when the anchors meet; keep the anchors and fix the size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = *size;
}

RK_REGISTER_WITH_ACCESSORS(Image) {
  r.base<Graphic>();
  r.field("sprite", &Image::sprite);
  r.field("type", &Image::type);
  r.field("fillMethod", &Image::fillMethod);
  r.field("fillOrigin", &Image::fillOrigin);
  r.field("fillClockwise", &Image::fillClockwise);
  r.field("preserveAspect", &Image::preserveAspect);
  // Registered through the setter, not as a plain field, so a scenario cannot store a fill outside
  // 0..1.
  info.fields.push_back(AccessorField<Image>(
      "fillAmount", [](const Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); }));
}

}  // namespace rk
