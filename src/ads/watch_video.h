#pragma once
// WatchVideo: turns a button into a rewarded-ad button. A press runs the ad service's rewarded flow with
// `RewadFunction` as the reward, which runs only when the viewer earned it, once, and never after this
// button is gone.
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace rk {

class WatchVideo : public Component {
 public:
  Ref<Button> WatchVideoButton;  // the button; the one on this object when not set
  CallbackList<> RewadFunction;

  void Start() override;
  void ShowWatchVideo();
};

}  // namespace rk
