#pragma once
// InitializeAds: on an object of the first scene; at its creation it makes the ad service exist (found in
// the scene or made from its stored template) before anything else needs it.
#include "platform/core/component.h"

namespace rk {

class InitializeAds : public Component {
 public:
  void Awake() override;
};

}  // namespace rk
