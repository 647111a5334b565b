#include "ads/native_banner.h"

#include "ads/ads_controller.h"
#include "platform/adsdk/ad_types.h"
#include "platform/core/registry.h"

namespace rk {

void NativeBanner::OnEnable() {
  AdsController* ads = AdsController::_instance;
  if (!ads) return;
  // Written directly: it places the background and a native-style banner requested later; one that already
  // exists is not moved.
  ads->_NativeBannerPostions =
      static_cast<int>(bottomright ? AdPosition::BottomRight : AdPosition::BottomLeft);
  ads->ShowBannerNative();
}

void NativeBanner::OnDisable() {
  if (AdsController* ads = AdsController::_instance) ads->HideBannerNative();
}

void Nativead::OnEnable() {
  if (AdsController* ads = AdsController::_instance) ads->HideBannerNative();
}

RK_REGISTER(NativeBanner) { r.field("bottomright", &NativeBanner::bottomright); }

RK_REGISTER(Nativead) {}

}  // namespace rk
