/*
 * Draws pickup kinds in random order without repeats until each has had its turn, then starts
 * over. Each draw tries to place one object at the point sharing the kind's index, and the last
 * object placed is remembered for removal.
 */
#include "world/pickup_pooler.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

namespace rk {

void PickupPooler::delay() {
  const int kinds = static_cast<int>(Items.size());
  if (kinds == 0) return;
  if (static_cast<int>(randomList.size()) >= kinds) randomList.clear();
  auto used = [this](int k) {
    return std::find(randomList.begin(), randomList.end(), k) != randomList.end();
  };
  int unused = 0;
  for (int k = 0; k < kinds; ++k) unused += used(k) ? 0 : 1;
  if (unused == 0) {  // the list held numbers of no kind: start the cycle again
    randomList.clear();
    unused = kinds;
  }
  // A uniform draw among the kinds not yet used in this cycle.
  int pick = Random::Range(0, unused);
  // Walks to the chosen unused kind: with 4 kinds, 0 and 2 used and pick = 1, it passes 1 and
  // settles on 3.
  for (int k = 0; k < kinds; ++k) {
    if (used(k)) continue;
    if (pick-- == 0) {
      ItemNo = k;
      break;
    }
  }
  // Marked as used before the point is checked, so an occupied or absent point costs the kind its
  // turn.
  randomList.push_back(ItemNo);

  if (ItemNo >= static_cast<int>(Pos.size())) return;
  GameObject* point = Pos[static_cast<size_t>(ItemNo)].get();
  if (!point || point->transform().childCount() > 0) return;
  Transform& p = point->transform();
  temp = engine().Instantiate(Items[static_cast<size_t>(ItemNo)], p.position(), p.rotation(), &p);
}

void PickupPooler::Destroy() {
  GameObject* t = temp.get();
  if (!t) return;
  // The delay leaves the object alive for the log line below.
  engine().Destroy(t, 0.1f);
  Debug::Log(t->name);
}

RK_REGISTER(PickupPooler) {
  r.field("ItemNo", &PickupPooler::ItemNo);
  r.field("Items", &PickupPooler::Items);
  r.field("temp", &PickupPooler::temp);
  r.field("randomList", &PickupPooler::randomList);
  r.field("Pos", &PickupPooler::Pos);
  r.op("delay", &PickupPooler::delay);
  r.op("Destroy", &PickupPooler::Destroy);
}

}  // namespace rk
