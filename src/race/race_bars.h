#pragma once
// RaceBars: gives the race's progress bars (the run manager's P1 and p2, which show minus the distance to
// the finish) their range once the finish exists: from minus the start line's distance to it, a little
// more, up to 0. The finish is the first object tagged "RoadAnimater" (the road's first junction).
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class RaceBars : public Component {
 public:
  float startX = 2.0f;   // world x of the start line, units
  float margin = 10.0f;  // units beyond the start's distance, so a bar starts full but not at its end
  bool ranged = false;   // the range has been set

  void Update() override;
};

}  // namespace rk
