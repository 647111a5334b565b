/*
 * Combines the panel groups found on the way from an object up to its root into one state,
 * recomputed on every call.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {

GroupState GroupStateOf(const GameObject& object) {
  GroupState s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk either.
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    const float a = std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 0.0f;
    // Nested fades multiply: a panel at 0.5 inside one at 0.8 gives 0.4.
    s.alpha *= a;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Checked last, so the group that cuts off its parents still applies its own values.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

RK_REGISTER(CanvasGroup) {
  r.field("alpha", &CanvasGroup::alpha);
  r.field("interactable", &CanvasGroup::interactable);
  r.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace rk
