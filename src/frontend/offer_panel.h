#pragma once
// OfferPanel: every third time its object is enabled, 1 s of game time later, opens one of the first two
// offer panels at random (unless all three are already open).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class OfferPanel : public Component {
 public:
  std::vector<Ref<GameObject>> offerPanel;  // the offer panels; three are expected
  int turn = 0;                             // enables counted so far in this cycle

  void OnEnable() override;
  void Offer();
};

}  // namespace rk
