// The SDK's events as the ad service logs and hooks them. They arrive on the game loop (the SDK's
// dispatcher), so the logs, the hooks, the overlays and the rewards all run there.
#include <fmt/format.h>

#include "ads/ads_controller.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"

namespace rk {
namespace {

std::string PaidText(const char* what, const AdValue& v) {
  return fmt::format("{0} (currency: {1}, value: {2}", what, v.currencyCode, v.value);
}

// An overlay that is unset or already destroyed is passed over.
void Deactivate(const Ref<GameObject>& o) {
  if (GameObject* g = o.get()) g->SetActive(false);
}

}  // namespace

// Copies the view's size into the fields OnGUI uses for the background. Without a view the last
// size stays.
void AdsController::GetBannerHeightWidth() {
  if (!bannerView) return;
  height = bannerView->GetHeightInPixels();
  width = bannerView->GetWidthInPixels();
  PrintStatus(fmt::format("Height{}", height));
  PrintStatus(fmt::format("Width{}", width));
}

void AdsController::GetNativeHeightWidth() {
  if (!bannerViewNative) return;
  Native_height = bannerViewNative->GetHeightInPixels();
  Native_width = bannerViewNative->GetWidthInPixels();
  PrintStatus(fmt::format("Height :{}", Native_height));
  PrintStatus(fmt::format("Width :{}", Native_width));
}

void AdsController::AttachBanner(BannerView& view, bool native) {
  const Placement placement = native ? kNative : kBanner;
  const std::string name = native ? "Nativebanner" : "Banner";
  // The placement and name are captured by value because these locals end with AttachBanner, long
  // before the events arrive. The size is read before OnAdLoadedEvent, so its listeners see the
  // new height and width.
  view.OnBannerAdLoaded = [this, native, placement, name] {
    LoadSucceeded(placement);
    if (native)
      GetNativeHeightWidth();
    else
      GetBannerHeightWidth();
    PrintStatus(name + " ad loaded.");
    OnAdLoadedEvent.Invoke();
  };
  view.OnBannerAdLoadFailed = [this, placement, name](const AdError& error) {
    PrintStatus(name + " ad failed to load with error: " + error.message);
    OnAdFailedToLoadEvent.Invoke();
    // Runs after the listeners, so pendingRetries does not yet count this failure while they are
    // called.
    LoadFailed(placement);
  };
  view.OnAdFullScreenContentOpened = [this, name] {
    PrintStatus(name + " ad opening.");
    OnAdOpeningEvent.Invoke();
  };
  // Closing a banner's full-screen content requests nothing: the view stays in use, unlike a
  // closed interstitial or rewarded ad.
  view.OnAdFullScreenContentClosed = [this, name] {
    PrintStatus(name + " ad closed.");
    OnAdClosedEvent.Invoke();
  };
  view.OnAdPaid = [this](const AdValue& value) {
    PrintStatus(PaidText("Banner ad received a paid event.", value));
  };
}

void AdsController::AttachInterstitial(InterstitialAd& ad) {
  // Decided once, while the address can be compared; the handlers keep the resulting slot and
  // never look it up again.
  const bool first = &ad == interstitial1.get();
  const Placement placement = first ? kInterstitial1 : kInterstitial2;
  ad.OnAdLoaded = [this, placement] {
    LoadSucceeded(placement);
    PrintStatus("Interstitial ad loaded.");
    OnAdLoadedEvent.Invoke();
  };
  ad.OnAdFailedToLoad = [this, placement](const AdError& error) {
    PrintStatus("Interstitial ad failed to load with error: " + error.message);
    OnAdFailedToLoadEvent.Invoke();
    LoadFailed(placement);
  };
  ad.OnAdFullScreenContentFailed = [this, placement](const AdError&) {
    PrintStatus("Interstitial ad failed to show.");
    // Goes through the check in ShowFailed, so an ad that can still be shown is kept rather than
    // loaded again.
    ShowFailed(placement);
  };
  ad.OnAdFullScreenContentOpened = [this] {
    PrintStatus("Interstitial ad opening.");
    OnAdOpeningEvent.Invoke();
  };
  ad.OnAdFullScreenContentClosed = [this, first] {
    PrintStatus("Interstitial ad closed.");
    OnAdClosedEvent.Invoke();
    // Posted rather than called, because the request destroys the very ad whose handler is running
    // here.
    PostToGameLoop(first ? &AdsController::RequestInterstitial1 : &AdsController::RequestInterstitial2);
  };
  ad.OnAdPaid = [this](const AdValue& value) {
    PrintStatus(PaidText("Interstitial ad received a paid event.", value));
  };
}

void AdsController::AttachRewarded(RewardedAd& ad) {
  ad.OnAdLoaded = [this] {
    LoadSucceeded(kRewarded);
    PrintStatus("Reward ad loaded.");
    OnAdLoadedEvent.Invoke();
  };
  ad.OnAdFailedToLoad = [this](const AdError&) {
    PrintStatus("Reward ad failed to load.");
    OnAdFailedToLoadEvent.Invoke();
    LoadFailed(kRewarded);
  };
  ad.OnAdFullScreenContentOpened = [this] {
    PrintStatus("Reward ad opening.");
    OnAdOpeningEvent.Invoke();
  };
  ad.OnAdFullScreenContentFailed = [this](const AdError& error) {
    // The overlay comes down before the listeners run, so a failed show does not leave it covering
    // the game.
    Deactivate(_RewardedLoading);
    PrintStatus("Reward ad failed to show with error: " + error.message);
    OnAdFailedToShowEvent.Invoke();
    ShowFailed(kRewarded);
  };
  ad.OnAdFullScreenContentClosed = [this] {
    Deactivate(_RewardedLoading);
    PrintStatus("Reward ad closed.");
    OnAdClosedEvent.Invoke();
    PostToGameLoop(&AdsController::RequestRewardBasedVideo);
  };
  ad.OnUserEarnedReward = [this](const Reward& reward, uint64_t impression) { Earned(reward, impression); };
  ad.OnAdPaid = [this](const AdValue& value) {
    PrintStatus(PaidText("Rewarded ad received a paid event.", value));
  };
}

// Settles one earned event. For a show with impression 7, the first event records 7, raises the
// count to 1 and may pay the callbacks; a second event with 7 only lowers the overlay and logs.
// Impression 0 is never treated as a repeat.
void AdsController::Earned(const Reward& reward, uint64_t impression) {
  Deactivate(_RewardedLoading);
  PrintStatus(fmt::format("User earned Reward ad reward: {}", reward.amount));
  // One payment per shown ad: a repeated earned event of the same show pays nothing more.
  if (impression != 0 && impression == paid_impression_) return;
  // Recorded before any callback runs, so the same event raised again from inside one is already a
  // repeat.
  paid_impression_ = impression;
  // Counts the show even when the callbacks below are refused because their scene or owner is
  // gone.
  ++rewards_paid_;
  // The flow's callbacks pay only for the show they were handed over for, and only while their scene and
  // their owner last.
  if (reward_.bound && reward_.impression == impression && reward_.scene == scene_generation_ &&
      (!reward_.has_owner || reward_.owner)) {
    // Copied out and cleared before the call: a callback may start another rewarded flow, and
    // clearing afterwards would wipe the reward bound by it.
    CallbackList<> pay = reward_.callbacks;
    reward_ = {};
    pay.Invoke();
  }
  // Raised for every show counted above, whether or not callbacks were bound to it.
  OnUserEarnedRewardEvent.Invoke();
}

}  // namespace rk
