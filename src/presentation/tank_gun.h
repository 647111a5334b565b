#pragma once
// The tank's automatic gun: `Shoot` starts firing after `firedelay` seconds and then every `firerate`
// seconds. Each shot, while the tank shape is shown, takes a free bullet from the tank's bullet pool
// (`TankFire::GetPooledbulllets`), puts it at the muzzle, shows it, and plays the "fire" tweens of the
// tank body and of the camera (the recoil and a kick). No free bullet: nothing is fired that time.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Fire : public Component {
 public:
  Ref<GameObject> Tank;       // the tank shape; shots only while it is active
  float firedelay = 0.25f;    // seconds of game time before the first shot
  float firerate = 0.5f;      // seconds between shots
  Ref<GameObject> bulletpos;  // the muzzle: position and rotation of a fired bullet
  Ref<GameObject> Tankbody;   // carries the "fire" tweens of the recoil
  Ref<GameObject> cam;        // carries the camera's "fire" tweens; the main camera's object when enabled

  void OnEnable() override;
  // Starts the shots; a second call restarts the timing instead of adding a second stream of shots.
  void Shoot();
  void _Fire();
};

}  // namespace rk
