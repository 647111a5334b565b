#pragma once
// AdsController: the one ad service of the app run. It initialises the ad SDK, decides once whether this
// device may show ads, requests the five placements 0.3 s apart after initialisation, and offers the game
// the banner, the native-style banner (a medium rectangle, or the game's own promotional placeholders when
// ads cannot be shown), two full-screen slots, the rewarded ad with its reward callbacks, the shared
// loading overlay and the background behind a visible banner.
//
// Every SDK event reaches it on the game loop (the SDK's dispatcher); a failed load is requested again
// from the game loop after a back-off that doubles up to a cap; a rewarded show pays its callbacks at most
// once, only for that show, and never after the scene that handed them over is gone.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/render/gui.h"

namespace rk {

class BannerView;
class InterstitialAd;
class RewardedAd;

class AdsController : public Component {
 public:
  static inline AdsController* _instance = nullptr;
  // The registered instance; found in the loaded scenes, or made from `prefab`, when none is registered.
  static AdsController* Instance();
  // The stored object template named "AdsController" that Instance falls back on (set by the scenes).
  static inline ObjectTemplate prefab;

  // ----- scene data -----
  bool TestAD = false;
  std::string BannerID;
  std::string NativeBannerID;
  std::string Interstitial1ID;
  std::string Interstitial2ID;
  std::string RewardedVideoID;
  int _BannerPostions = 0;        // AdPosition: 0 top centre ... 6 centre
  int _NativeBannerPostions = 4;  // bottom-left
  Ref<GameObject> _CPBannerAd;
  Ref<GameObject> _CPNativeAd;
  Ref<GameObject> _LoadingScreen;  // its first child carries a text
  Ref<GameObject> _RewardedLoading;
  std::vector<std::string> ExculdeDevicesList;
  std::string tex = "rounded";  // sprite drawn behind a visible banner
  // The test identifiers SetUpTestIDs puts in place (the project's own, in data/ads.json).
  std::string TestBannerID, TestInterstitialID, TestRewardedID;
  // The ad network ShowWatchVideoAD recognises.
  std::string PrimaryNetwork = "simulated";
  // Back-off of re-requests after a failed load, seconds of real time: the first wait, doubled after each
  // further failure up to the cap.
  float retryFirstSeconds = 2.0f;
  float retryMaxSeconds = 60.0f;

  // ----- state -----
  std::string _API_Level;
  std::string DeviceModel;
  bool DeviceInculdeExculde_Flag = true;
  bool isAdsInitialized = false;
  float adRequestDealy = 0.3f;  // seconds of game time between the start-up requests
  bool showBannerAdBG = false;
  bool showNativeAdBG = false;
  float height = 0.0f, width = 0.0f;                // pixels of the loaded banner
  float Native_height = 0.0f, Native_width = 0.0f;  // pixels of the loaded native-style banner
  float heightPadding = 15.0f;
  float widthPadding = 30.0f;

  CallbackList<> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
      OnUserEarnedRewardEvent, OnAdClosedEvent;

  std::unique_ptr<BannerView> bannerView;
  std::unique_ptr<BannerView> bannerViewNative;
  std::unique_ptr<InterstitialAd> interstitial1, interstitial2;
  std::unique_ptr<RewardedAd> rewardedAd;

  AdsController();
  ~AdsController() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnGUI() override;

  // ----- access and set-up -----
  void Initialize() {}
  bool IsInternetAvailable() const;
  static int getSDKInt();
  bool CheckExculdeDeviceModel() const;
  void SetUpTestIDs();
  static AdRequest request() { return {}; }
  void PrintStatus(const std::string& message);
  void HandleInitCompleteAction();
  void InitializeFullScreenAds();

  // ----- requests -----
  void RequestBanner();
  void RequestBannerNative();
  void RequestInterstitial1();
  void RequestInterstitial2();
  void RequestRewardBasedVideo();

  // ----- banners -----
  void ShowBanner();
  void HideBanner();
  void SetBannerPosition(int position);
  void ShowBannerNative();
  void HideBannerNative();
  void ShowCPNative(bool active);
  void ShowBannerCp(bool active);
  void ShowBlackBG() { showBannerAdBG = true; }
  void HideBlackBG() { showBannerAdBG = false; }
  void ShowNativeBG() { showNativeAdBG = true; }
  void HideNativeBG() { showNativeAdBG = false; }
  void GetBannerHeightWidth();
  void GetNativeHeightWidth();

  // ----- full-screen ads -----
  void ShowInterstitial1();
  void ShowInterstitial2();

  // ----- rewarded ads -----
  void ShowRewaredVideo();
  bool IsRewaredVideo();
  bool isRewaredVideo() const;
  // Starts the rewarded flow; `callbacks` pay the reward. `owner` is the component that handed them over:
  // once it is gone they are never called.
  void WatchVideoFunc(const CallbackList<>& callbacks, Component* owner = nullptr);
  void ShowWatchVideoAD(std::string network);

  // ----- loading overlay -----
  void ActiveUnActiveLoadingScreen(bool active);

  // The background's rectangle for a banner of w x h pixels at `position` on a screen of that size; none
  // for the centre or an unknown position.
  static std::optional<GuiRect> BackgroundRect(int position, float w, float h, float widthPadding,
                                               float heightPadding, int screen_width, int screen_height);

  // Re-requests waiting (placement order: banner, native, full-screen 1, full-screen 2, rewarded).
  int pendingRetries() const;
  // A rewarded flow is under way: its overlay, or its ad on screen.
  bool rewardedFlowRunning() const;
  // Rewards paid so far in this app run (one per rewarded show at most).
  int rewardsPaid() const { return rewards_paid_; }

 private:
  enum Placement { kBanner, kNative, kInterstitial1, kInterstitial2, kRewarded, kPlacements };
  struct Retry {
    int failures = 0;
    float due = -1.0f;  // real time; < 0 when none is waiting
  };
  // The reward of one rewarded show: paid once, only for that show, only while its scene lasts.
  struct PendingReward {
    bool bound = false;
    uint64_t impression = 0;
    CallbackList<> callbacks;
    Ref<Component> owner;
    bool has_owner = false;
    uint64_t scene = 0;
  };

  bool Gated() const;  // initialised, allowed and online
  Routine StartUpRequests();
  Routine RewardedFlow(CallbackList<> callbacks, Ref<Component> owner, bool has_owner);
  Routine WatchVideo(std::string network);
  void AttachBanner(BannerView& view, bool native);
  void AttachInterstitial(InterstitialAd& ad);
  void AttachRewarded(RewardedAd& ad);
  void Earned(const Reward& reward, uint64_t impression);
  void LoadFailed(Placement p);
  void LoadSucceeded(Placement p) { retries_[p] = {}; }
  void Request(Placement p);
  // After a failed show: a spent ad is requested again on the game loop (one still loaded is kept).
  void ShowFailed(Placement p);
  void PostToGameLoop(void (AdsController::*op)());
  void DrawBackground(int position, float w, float h) const;

  std::array<Retry, kPlacements> retries_{};
  PendingReward reward_;
  uint64_t paid_impression_ = 0;
  int rewards_paid_ = 0;
  uint64_t scene_generation_ = 0;
  int flows_running_ = 0;
};

}  // namespace rk
