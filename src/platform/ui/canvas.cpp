/*
 * Takes an object's sort order from the closest Canvas up its parents, so a nested Canvas
 * overrides outer ones.
 */
#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {

int CanvasSortOrder(const GameObject& object) {
  const Canvas* c = object.GetComponentInParent<Canvas>();
  return c ? c->sortingOrder : 0;
}

RK_REGISTER(Canvas) { r.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace rk
