/*
 * Publishes AdsController to the registry, tying string names to its data, a few computed values
 * and its callable methods. Fields are handed over as member addresses, properties as small read
 * functions and operations as method pointers, so a call by name runs the same code, with the same
 * gates, as a direct C++ call.
 */
#include "ads/ads_controller.h"
#include "platform/core/registry.h"

namespace rk {

// The strings are separate from the C++ names: renaming a member leaves its string unchanged, and
// the compiler does not notice a misspelt string. Keep the odd spellings, since lookups depend on
// them.
RK_REGISTER(AdsController) {
  // Both names bind the same static pointer. Reading "Instance" here does not run the Instance
  // method, so nothing is searched for or created and the value can be null.
  r.field("_instance", &AdsController::_instance);
  r.field("Instance", &AdsController::_instance);  // the name the game reaches the service by
  r.field("TestAD", &AdsController::TestAD);
  r.field("BannerID", &AdsController::BannerID);
  r.field("NativeBannerID", &AdsController::NativeBannerID);
  r.field("Interstitial1ID", &AdsController::Interstitial1ID);
  r.field("Interstitial2ID", &AdsController::Interstitial2ID);
  r.field("RewardedVideoID", &AdsController::RewardedVideoID);
  r.field("_BannerPostions", &AdsController::_BannerPostions);
  r.field("_NativeBannerPostions", &AdsController::_NativeBannerPostions);
  r.field("_CPBannerAd", &AdsController::_CPBannerAd);
  r.field("_CPNativeAd", &AdsController::_CPNativeAd);
  r.field("_LoadingScreen", &AdsController::_LoadingScreen);
  r.field("_RewardedLoading", &AdsController::_RewardedLoading);
  r.field("OnAdLoadedEvent", &AdsController::OnAdLoadedEvent);
  r.field("OnAdFailedToLoadEvent", &AdsController::OnAdFailedToLoadEvent);
  r.field("OnAdOpeningEvent", &AdsController::OnAdOpeningEvent);
  r.field("OnAdFailedToShowEvent", &AdsController::OnAdFailedToShowEvent);
  r.field("OnUserEarnedRewardEvent", &AdsController::OnUserEarnedRewardEvent);
  r.field("OnAdClosedEvent", &AdsController::OnAdClosedEvent);
  r.field("ExculdeDevicesList", &AdsController::ExculdeDevicesList);
  r.field("tex", &AdsController::tex);
  r.field("PrimaryNetwork", &AdsController::PrimaryNetwork);
  // Read whenever a wait is worked out, so a change affects later waits and leaves due times
  // already set alone.
  r.field("retryFirstSeconds", &AdsController::retryFirstSeconds);
  r.field("retryMaxSeconds", &AdsController::retryMaxSeconds);
  r.field("_API_Level", &AdsController::_API_Level);
  r.field("DeviceModel", &AdsController::DeviceModel);
  // Start computes this flag, the device model and, outside test mode, the API level, replacing
  // values set earlier.
  r.field("DeviceInculdeExculde_Flag", &AdsController::DeviceInculdeExculde_Flag);
  r.field("isAdsInitialized", &AdsController::isAdsInitialized);
  // Read again at each start-up step, so a change made midway applies from the next wait.
  r.field("adRequestDealy", &AdsController::adRequestDealy);
  r.field("showBannerAdBG", &AdsController::showBannerAdBG);
  r.field("showNativeAdBG", &AdsController::showNativeAdBG);
  r.field("height", &AdsController::height);
  r.field("width", &AdsController::width);
  r.field("Native_height", &AdsController::Native_height);
  r.field("Native_width", &AdsController::Native_width);
  // Added to the banner's size for the background: a 320 x 50 banner with the default paddings
  // gets a rectangle of 350 x 65 pixels.
  r.field("heightPadding", &AdsController::heightPadding);
  r.field("widthPadding", &AdsController::widthPadding);
  // Reports only that an object exists, which is true from the request on, before its load has
  // finished. The unique_ptr itself cannot be copied out as a value.
  r.property("bannerView", [](const AdsController& c) { return c.bannerView != nullptr; });
  r.property("bannerViewNative", [](const AdsController& c) { return c.bannerViewNative != nullptr; });
  r.property("interstitial1", [](const AdsController& c) { return c.interstitial1 != nullptr; });
  r.property("interstitial2", [](const AdsController& c) { return c.interstitial2 != nullptr; });
  r.property("rewardedAd", [](const AdsController& c) { return c.rewardedAd != nullptr; });
  r.property("rewardsPaid", [](const AdsController& c) { return c.rewardsPaid(); });
  r.property("pendingRetries", [](const AdsController& c) { return c.pendingRetries(); });
  // Has an empty body, so calling it by name has no effect.
  r.op("Initialize", &AdsController::Initialize);
  r.op("IsInternetAvailable", &AdsController::IsInternetAvailable);
  r.op("getSDKInt", &AdsController::getSDKInt);
  r.op("CheckExculdeDeviceModel", &AdsController::CheckExculdeDeviceModel);
  r.op("SetUpTestIDs", &AdsController::SetUpTestIDs);
  r.op("PrintStatus", &AdsController::PrintStatus);
  // Each call posts the whole completion step again, including another round of start-up requests.
  r.op("HandleInitCompleteAction", &AdsController::HandleInitCompleteAction);
  r.op("InitializeFullScreenAds", &AdsController::InitializeFullScreenAds);
  r.op("RequestBanner", &AdsController::RequestBanner);
  r.op("RequestBannerNative", &AdsController::RequestBannerNative);
  r.op("RequestInterstitial1", &AdsController::RequestInterstitial1);
  r.op("RequestInterstitial2", &AdsController::RequestInterstitial2);
  r.op("RequestRewardBasedVideo", &AdsController::RequestRewardBasedVideo);
  r.op("ShowBanner", &AdsController::ShowBanner);
  r.op("HideBanner", &AdsController::HideBanner);
  r.op("SetBannerPosition", &AdsController::SetBannerPosition);
  r.op("ShowBannerNative", &AdsController::ShowBannerNative);
  r.op("HideBannerNative", &AdsController::HideBannerNative);
  r.op("ShowCPNative", &AdsController::ShowCPNative);
  r.op("ShowBannerCp", &AdsController::ShowBannerCp);
  // These four only flip the background flags; they neither show nor hide a banner view.
  r.op("ShowBlackBG", &AdsController::ShowBlackBG);
  r.op("HideBlackBG", &AdsController::HideBlackBG);
  r.op("ShowNativeBG", &AdsController::ShowNativeBG);
  r.op("HideNativeBG", &AdsController::HideNativeBG);
  r.op("GetBannerHeightWidth", &AdsController::GetBannerHeightWidth);
  r.op("GetNativeHeightWidth", &AdsController::GetNativeHeightWidth);
  r.op("ShowInterstitial1", &AdsController::ShowInterstitial1);
  r.op("ShowInterstitial2", &AdsController::ShowInterstitial2);
  r.op("ShowRewaredVideo", &AdsController::ShowRewaredVideo);
  // This name and the next differ only in the case of their first letter and reach two different
  // methods, so lookups must respect case.
  r.op("IsRewaredVideo", &AdsController::IsRewaredVideo);
  r.op("isRewaredVideo", &AdsController::isRewaredVideo);
  r.op("ShowWatchVideoAD", &AdsController::ShowWatchVideoAD);
  r.op("ActiveUnActiveLoadingScreen", &AdsController::ActiveUnActiveLoadingScreen);
}

}  // namespace rk
