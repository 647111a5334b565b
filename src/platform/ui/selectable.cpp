/*
 * Decides whether a control accepts input and which disabled look applies. Nothing is cached, so a
 * change to a panel group above shows at the next call.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"

namespace rk {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

bool Selectable::ShowsSelected() const { return disabledLook == DisabledLook::Selected && !IsInteractable(); }

RK_REGISTER(Selectable) { r.field("interactable", &Selectable::interactable); }

}  // namespace rk
