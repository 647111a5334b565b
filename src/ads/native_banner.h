#pragma once
// NativeBanner: on a panel that shows the native-style banner while it is open (bottom-left, or
// bottom-right with `bottomright`). Nativead: on a panel that must not show it; it hides it on opening.
#include "platform/core/component.h"

namespace rk {

class NativeBanner : public Component {
 public:
  bool bottomright = false;

  void OnEnable() override;
  void OnDisable() override;
};

class Nativead : public Component {
 public:
  void OnEnable() override;
};

}  // namespace rk
