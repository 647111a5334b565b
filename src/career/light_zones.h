#pragma once
// Environment-light zones of the career map: entering a zone can blend the fog, sky and sun colours towards
// the zone's colours and switch objects on; and a wrong-way probe that only logs.
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/rgba.h"

namespace rk {

class Camera;
class Collider;
class Light;

// Each frame the fog, the camera's background and the sun close `lerpspeed` x the frame's duration of the
// gap to their targets; the blend never quite finishes.
class LightHandler : public Component {
 public:
  static inline LightHandler* instance = nullptr;

  Ref<Camera> _camera;
  Ref<Light> Dir_light;
  float lerpspeed = 0.1f;  // share of the gap closed per second
  Rgba fogtargetcolor;
  Rgba dirtargetcolor;
  Rgba fogcolor;  // the fog colour after this frame's blend (for tools and scenarios to read)

  void RESTART();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

// One zone: a trigger volume with actions on entering (the player only) and on leaving (anything).
class LightSetter : public Component {
 public:
  Rgba color;       // the zone's fog and sky
  Rgba lightcolor;  // the zone's sun
  CallbackList<> EnterActions, ExitActions;

  void IntilizeEvent();
  void SetNewColor();
  // Both switch `obj` on outside a race; neither switches anything off. By name, `obj` is an object or its
  // name in the scene's wiring (active or not).
  void Enableobject(GameObject* obj);
  void Disableobject(GameObject* obj);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

class Checkingangle : public Component {
 public:
  Ref<GameObject> other, player;

  void CheckWrongDir();
};

}  // namespace rk
