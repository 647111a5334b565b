/*
 * Hooks a button's click to the ad service's rewarded flow, handing over the reward callbacks.
 */
#include "ads/watch_video.h"

#include "ads/ads_controller.h"
#include "platform/core/registry.h"

namespace rk {

void WatchVideo::Start() {
  if (!WatchVideoButton) WatchVideoButton = GetComponent<Button>();
  // Bound by name: the string must match the operation registered below.
  if (Button* b = WatchVideoButton.get()) b->onClick.AddCall(this, "ShowWatchVideo");
}

void WatchVideo::ShowWatchVideo() {
  // Passing this as owner ties the reward to this component.
  if (AdsController* ads = AdsController::Instance()) ads->WatchVideoFunc(RewadFunction, this);
}

RK_REGISTER(WatchVideo) {
  r.field("WatchVideoButton", &WatchVideo::WatchVideoButton);
  r.field("RewadFunction", &WatchVideo::RewadFunction);
  r.op("ShowWatchVideo", &WatchVideo::ShowWatchVideo);
}

}  // namespace rk
