/*
 * Registers the blur's setter, fields and two computed states by name; active also requires an
 * intensity above zero, while isEnabled reports enabled() alone.
 */
#include "platform/fx/radial_blur.h"

#include "platform/core/registry.h"

namespace rk {

RK_REGISTER(RadialBlur) {
  r.op("SetIntensity", &RadialBlur::SetIntensity);
  r.field("intensity", &RadialBlur::intensity);
  r.field("centerX", &RadialBlur::centerX);
  r.field("centerY", &RadialBlur::centerY);
  r.field("samples", &RadialBlur::samples);
  r.property("isEnabled", [](const RadialBlur& b) { return b.enabled(); });
  r.property("active", [](const RadialBlur& b) { return b.active(); });
}

}  // namespace rk
