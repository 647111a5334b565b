#pragma once
// On the career's minimap: when the minimap's object is created (the manager activates it once the
// rickshaw is spawned) it takes the manager's `player` as the object its minimap camera follows; each
// later activation takes it again, so a rickshaw spawned anew is followed too.
#include "platform/core/component.h"

namespace rk {

class MinimapFollowPlayer : public Component {
 public:
  void Awake() override { TakePlayer(); }
  void OnEnable() override { TakePlayer(); }

 private:
  void TakePlayer();
};

}  // namespace rk
