#pragma once
// The tank's bullets. TankFire keeps a fixed set of bullet copies made before the first frame, so the
// tank's gun never creates one while it fires; bulletdestroy flies a bullet ahead and switches it off
// after its lifetime, which makes it free again.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class TankFire : public Component {
 public:
  // The scene-wide instance, set at creation and cleared when destroyed.
  static inline TankFire* Instance = nullptr;

  ObjectTemplate bullet;                  // the bullet template (carries a bulletdestroy)
  int Bulletsamount = 10;                 // bullets made at start
  std::vector<Ref<GameObject>> Bulllets;  // the copies, in the order they were made

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The first bullet in list order that is not active, or null when all are in use.
  GameObject* GetPooledbulllets();
};

class bulletdestroy : public Component {
 public:
  float bulletlifetime = 0.1f;  // seconds of game time a bullet flies
  float speed = 80.0f;          // units per second along its own -x

  void OnEnable() override;
  void Update() override;
  // Switches the bullet off (the delayed call at the end of its lifetime).
  void DestroySelf();
};

}  // namespace rk
