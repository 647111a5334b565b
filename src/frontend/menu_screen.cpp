/*
 * Registers the screen's type field and its getter by name.
 */
#include "frontend/menu_screen.h"

#include "platform/core/registry.h"

namespace rk {

RK_REGISTER(MenuScreen) {
  r.field("_ScreenType", &MenuScreen::_ScreenType);
  r.op("GetScreenName", &MenuScreen::GetScreenName);
}

}  // namespace rk
