#pragma once
// What every menu scene does as it opens: game time runs again (a paused run may have stopped it), the
// music plays at full volume, and the menu track starts before the first frame.
#include "platform/core/component.h"

namespace rk {

class MenuMusic : public Component {
 public:
  float musicVolume = 1.0f;  // 0..1, the music source's volume in the menu
  void Awake() override;
  void Start() override;
};

}  // namespace rk
