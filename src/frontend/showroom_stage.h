#pragma once
// ShowroomStage: on the showroom's screen. While the screen is shown, the 3D stage (the turntable and its
// rickshaws) is on and the menu's flat backdrop, which would cover it, is off; when the screen closes it
// is the other way round.
// Turntable: turns its object about the vertical axis at a steady rate (degrees per second of game time).
#include "platform/core/component.h"

namespace rk {

class GameObject;

class ShowroomStage : public Component {
 public:
  Ref<GameObject> stage;     // the turntable and the showroom camera (scene)
  Ref<GameObject> backdrop;  // the menu's background panel (scene)

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(bool shown);
};

class Turntable : public Component {
 public:
  float degreesPerSecond = 30.0f;

  void Update() override;
};

}  // namespace rk
