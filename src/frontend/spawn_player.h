#pragma once
// SpawnPlayer: a spawn point of a gameplay scene. Before the first frame it spawns the rickshaw chosen in
// the showroom ("SelectedPlayer", read at creation) from its vehicle template, at this point's position and
// rotation, parked: not the player's vehicle, not controllable, engine off, and a child of this point.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace rk {

class GameObject;

class SpawnPlayer : public Component {
 public:
  Ref<GameObject> player;                       // the spawned vehicle
  std::vector<ObjectTemplate> Player_Rikshaws;  // one template per rickshaw, showroom order (scene)
  int selectedCarIndex = 0;                     // from "SelectedPlayer"

  void Awake() override;
  void Start() override;
  void SpawnCar();
};

}  // namespace rk
