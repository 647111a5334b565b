#pragma once
// The root of a UI tree: its rect is always the whole canvas (see ui_rect.h), and its sort order puts the
// whole tree above canvases of lower order (equal orders: the later root in the scene is on top).
#include "platform/core/component.h"

namespace rk {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

// The sort order of the nearest Canvas at or above the object; 0 without one.
int CanvasSortOrder(const class GameObject& object);

}  // namespace rk
