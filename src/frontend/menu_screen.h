#pragma once
// MenuScreen: marks the root object of one menu screen with the screen it is.
#include "frontend/screen_type.h"
#include "platform/core/component.h"

namespace rk {

class MenuScreen : public Component {
 public:
  ScreenType _ScreenType = ScreenType::MainMenu;
  ScreenType GetScreenName() const { return _ScreenType; }
};

}  // namespace rk
