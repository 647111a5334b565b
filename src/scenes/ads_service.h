#pragma once
// The app-wide ad service as the scenes set it up: the stored template "AdsController" (the controller with
// its loading overlays and promotional placeholders, from data/ads.json), the simulated network's settings
// from the same file, and the analytics starter.
#include "platform/adsdk/simulated_ad_network.h"

namespace rk {

class Engine;

// Stores the template that AdsController::Instance falls back on.
void RegisterAdsService();
// The network knobs of data/ads.json; `auto_viewer` makes the simulated viewer act by itself (headless).
SimulatedAdNetworkSettings AdNetworkSettings(bool auto_viewer);
// Makes the ad service and the analytics starter exist, as the boot scene leaves them.
void CreateAdsService(Engine& engine);

}  // namespace rk
