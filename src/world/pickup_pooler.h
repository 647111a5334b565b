#pragma once
// PickupPooler: places one pickup kind at a time at that kind's spawn point, each kind once per cycle in
// random order. Bound to scene events (`delay` places, `Destroy` removes the last one placed).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class PickupPooler : public Component {
 public:
  int ItemNo = 0;                     // the kind last drawn
  std::vector<ObjectTemplate> Items;  // one template per kind
  Ref<GameObject> temp;               // the last object made
  std::vector<int> randomList;        // kinds already used in this cycle
  std::vector<Ref<GameObject>> Pos;   // one spawn point per kind (a point with a child is occupied)

  // Draws the next kind of the cycle and, if its spawn point is free, places a copy there.
  void delay();
  // Destroys the last object made after 0.1 s and writes its name to the log.
  void Destroy();
};

}  // namespace rk
