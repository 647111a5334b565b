#pragma once
// StarGame: at scene start (creation) of scene 3, the music and quality of the scene and its
// mode-specific content. "Multiplayer" 1 (the race): `MutliPlayerData` on, `SinglePlayerData` off, run
// speed 0. "Multiplayer" 0 (the endless run): `Roads` on, `MutliPlayerData` off, `SinglePlayerData` on.
// Any other value leaves the content as the scene holds it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class StarGame : public Component {
 public:
  Ref<GameObject> SinglePlayerData;  // content used only in the endless run
  Ref<GameObject> MutliPlayerData;   // content used only in the race
  Ref<GameObject> Roads;             // the endless run's road set

  static constexpr float kMusicVolume = 0.25f;
  static constexpr int kQualityLevel = 2;

  void Awake() override;
};

}  // namespace rk
