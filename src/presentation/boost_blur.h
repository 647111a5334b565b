#pragma once
// The run camera's speed effect: while the player's rickshaw boosts or flies as a jet the field of view
// widens towards kBoostFieldOfView and the radial blur is on; otherwise the view eases back to
// `targetFieldOfView` and the blur is off. A scene without the blur still gets the field-of-view change.
#include "platform/core/component.h"
#include "platform/fx/radial_blur.h"
#include "platform/render/camera.h"

namespace rk {

class BoostBlur : public Component {
 public:
  static constexpr float kBoostFieldOfView = 70.0f;  // degrees, during boosts and the jet ride
  static constexpr float kEaseRate = 3.0f;           // share of the remaining angle closed per second
  static constexpr float kBlurIntensity = 0.03f;     // set on the blur whenever it is switched

  static inline BoostBlur* Instance = nullptr;  // scene-wide instance, set at creation

  Ref<Camera> cam;                  // the run camera
  float targetFieldOfView = 60.0f;  // degrees, outside boosts
  Ref<RadialBlur> Blurshader;       // the camera's blur effect; optional

  // Switches the blur on or off and sets its intensity to 0.03; nothing without a blur.
  void Blureffect(bool state);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace rk
