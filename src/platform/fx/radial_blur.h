#pragma once
// The radial blur image effect of a camera: on while the component is enabled (Component::setEnabled), with
// a strength and a centre. Data only; the renderer reads it from the camera's object when it draws.
#include "platform/core/component.h"

namespace rk {

class RadialBlur : public Component {
 public:
  float intensity = 0.03f;  // share of the distance to the centre that a pixel is smeared over (0 = none)
  float centerX = 0.5f;     // centre of the blur in normalised screen coordinates, origin top-left
  float centerY = 0.5f;
  int samples = 8;  // taps along each pixel's ray towards the centre

  // On and strength above zero: the renderer should apply it.
  bool active() const { return isActiveAndEnabled() && intensity > 0.0f; }
  void SetIntensity(float value) { intensity = value; }
};

}  // namespace rk
