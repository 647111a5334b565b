/*
 * On waking, fetches the ad service and, when there is one, initializes it.
 */
#include "ads/initialize_ads.h"

#include "ads/ads_controller.h"
#include "platform/core/registry.h"

namespace rk {

void InitializeAds::Awake() {
  if (AdsController* ads = AdsController::Instance()) ads->Initialize();
}

RK_REGISTER(InitializeAds) {}

}  // namespace rk
