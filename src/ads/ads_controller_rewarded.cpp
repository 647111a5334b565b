// The rewarded flow and the shared loading overlay of the ad service.
#include "ads/ads_controller.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/full_screen_ad.h"
#include "platform/ui/text.h"

namespace rk {
namespace {

constexpr float kRewardedOverlaySeconds = 3.0f;  // real time: the overlay before the ad
constexpr float kRewardedAfterShowSeconds = 1.0f;
constexpr const char* kRewardedLoadingText = "Rewarded Video Loading Please Wait 3 Sec...";
constexpr const char* kAdLoadingText = "Advertisment Loading ......";

uint64_t ImpressionOf(const std::unique_ptr<RewardedAd>& ad) { return ad ? ad->impression() : 0; }

// Counts a running flow for as long as its routine lives (finished or stopped).
class FlowCount {
 public:
  explicit FlowCount(int& n) : n_(n) { ++n_; }
  ~FlowCount() { --n_; }
  FlowCount(const FlowCount&) = delete;
  FlowCount& operator=(const FlowCount&) = delete;

 private:
  int& n_;
};

}  // namespace

void AdsController::ShowRewaredVideo() {
  if (!isAdsInitialized || !DeviceInculdeExculde_Flag) return;
  if (!IsInternetAvailable() || !isAdsInitialized) return;
  if (rewardedAd && rewardedAd->CanShowAd()) {
    rewardedAd->Show(nullptr);
  } else {
    PrintStatus("Rewarded ad is not ready yet.");
    PostToGameLoop(&AdsController::RequestRewardBasedVideo);
  }
}

bool AdsController::IsRewaredVideo() {
  if (!isAdsInitialized || !IsInternetAvailable()) return false;
  if (rewardedAd) return rewardedAd->CanShowAd();
  PrintStatus("Rewarded ad is not ready yet.");
  PostToGameLoop(&AdsController::RequestRewardBasedVideo);
  return false;
}

bool AdsController::isRewaredVideo() const {
  return isAdsInitialized && IsInternetAvailable() && rewardedAd && rewardedAd->CanShowAd();
}

void AdsController::WatchVideoFunc(const CallbackList<>& callbacks, Component* owner) {
  StartCoroutine(RewardedFlow(callbacks, Ref<Component>(owner), owner != nullptr));
}

Routine AdsController::RewardedFlow(CallbackList<> callbacks, Ref<Component> owner, bool has_owner) {
  if (!isRewaredVideo()) co_return;
  const FlowCount running(flows_running_);
  const uint64_t scene = scene_generation_;
  ActiveUnActiveLoadingScreen(true);
  co_await real_seconds(kRewardedOverlaySeconds);
  const uint64_t before = ImpressionOf(rewardedAd);
  ShowRewaredVideo();
  // Bound to this show only: a later ad, or this one after its scene is gone, never pays these callbacks.
  if (ImpressionOf(rewardedAd) != before) {
    reward_.bound = true;
    reward_.impression = ImpressionOf(rewardedAd);
    reward_.callbacks = callbacks;
    reward_.owner = owner;
    reward_.has_owner = has_owner;
    reward_.scene = scene;
  }
  co_await real_seconds(kRewardedAfterShowSeconds);
  ActiveUnActiveLoadingScreen(false);
}

bool AdsController::rewardedFlowRunning() const {
  if (flows_running_ > 0) return true;
  const AdSdk* sdk = AdSdk::current();
  return sdk && sdk->fullScreenShowing() && sdk->fullScreenFormat() == AdFormat::Rewarded;
}

void AdsController::ShowWatchVideoAD(std::string network) { StartCoroutine(WatchVideo(std::move(network))); }

Routine AdsController::WatchVideo(std::string network) {
  if (GameObject* o = _RewardedLoading.get()) o->SetActive(true);
  co_await real_seconds(kRewardedOverlaySeconds);
  const uint64_t before = ImpressionOf(rewardedAd);
  if (network == PrimaryNetwork) ShowRewaredVideo();
  // Nothing shown (not ready, offline, another network): the overlay goes, or it would stay for ever.
  if (ImpressionOf(rewardedAd) == before || !rewardedAd || rewardedAd->CanShowAd()) {
    if (GameObject* o = _RewardedLoading.get()) o->SetActive(false);
  }
}

void AdsController::ActiveUnActiveLoadingScreen(bool active) {
  GameObject* screen = _LoadingScreen.get();
  if (!screen) return;
  screen->SetActive(active);
  if (screen->transform().childCount() == 0) return;
  if (Text* t = screen->transform().GetChild(0)->gameObject().GetComponent<Text>())
    t->text = active ? kRewardedLoadingText : kAdLoadingText;
}

}  // namespace rk
