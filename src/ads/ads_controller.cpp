/*
 * Runs the ad service from SDK start-up to the requests and shows of its placements. Start decides
 * whether the device may show ads and initialises the SDK; completion opens the Gated check on the
 * game loop and starts the spaced first requests. Each request replaces the placement's ad object,
 * hooks its events and only then loads it. A failed load leaves a due time in retries_, which
 * Update polls to request that placement again. An interstitial that is not ready is not shown; a
 * new one is requested instead.
 */
#include "ads/ads_controller.h"

#include <algorithm>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/device.h"

namespace rk {
namespace {

// The excluding API level and the memory below which a device on it is excluded.
constexpr const char* kExcludedApiLevel = "27";
constexpr int kExcludedBelowMegabytes = 600;

// Positions arrive as plain integers, so a value out of range goes to the nearest end: -1 becomes
// 0 and 9 becomes 6.
AdPosition Position(int p) { return static_cast<AdPosition>(std::clamp(p, 0, 6)); }

}  // namespace

// Defined here, where the ad classes are complete: the header only declares them, and destroying a
// unique_ptr needs the full type.
AdsController::AdsController() = default;
AdsController::~AdsController() = default;

AdsController* AdsController::Instance() {
  if (_instance) return _instance;
  if (!Engine::has_current()) return nullptr;
  Engine& e = Engine::current();
  if (AdsController* found = e.FindObjectOfType<AdsController>(/*include_inactive=*/true)) {
    _instance = found;
    return found;
  }
  if (prefab) {
    e.Instantiate(prefab);
  } else {
    Engine::BuildScope scope(e);
    e.CreateObject("AdsController")->AddComponent<AdsController>();
  }
  // Neither branch above assigns _instance; the new component's Awake does, so the result is null
  // if Awake has not run by now.
  return _instance;
}

// ----- Lifecycle -----

void AdsController::Awake() {
  // A second copy removes its own object and leaves before it registers or hooks scene loads.
  if (_instance && _instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  _instance = this;
  engine().DontDestroyOnLoad(&gameObject());
  // A scene change ends every reward handed over by the scene that is gone.
  SceneManager::OnSceneLoaded([self = Ref<AdsController>(this)](int) {
    // Clearing reward_ drops a reward already bound; the raised generation makes Earned refuse one
    // that still carries the earlier scene's number.
    if (AdsController* c = self.get()) {
      ++c->scene_generation_;
      c->reward_ = {};
    }
  });
}

void AdsController::Start() {
  if (_instance != this) return;
  if (TestAD)
    SetUpTestIDs();
  else
    _API_Level = std::to_string(getSDKInt());
  DeviceModel = Device::deviceModel();
  // The flag is the inverse of the check: true means the device may show ads. It is worked out
  // after the API level and model are filled in, since the check compares both.
  DeviceInculdeExculde_Flag = !CheckExculdeDeviceModel();
  if (AdSdk* sdk = AdSdk::current()) {
    sdk->Initialize([self = Ref<AdsController>(this)] {
      if (AdsController* c = self.get()) c->HandleInitCompleteAction();
    });
  }
}

void AdsController::OnDestroy() {
  // A duplicate being destroyed must not unregister the real instance.
  if (_instance == this) _instance = nullptr;
  reward_ = {};
}

void AdsController::Update() {
  // Failed loads come back after their back-off; while the gates are shut the wait starts over.
  const float now = Time::unscaledTime;
  for (int p = 0; p < kPlacements; ++p) {
    Retry& r = retries_[static_cast<size_t>(p)];
    if (r.due < 0.0f || now < r.due) continue;
    if (!Gated()) {
      // A retry that falls due while the gates are shut stays pending and is looked at again after
      // the longest wait.
      r.due = now + retryMaxSeconds;
      continue;
    }
    // Cleared before the request, so a failure reported during the load can set a new due time
    // without being overwritten. The failure count stays, so the back-off keeps growing until a
    // load succeeds.
    r.due = -1.0f;
    Request(static_cast<Placement>(p));
  }
}

// ----- Access and set-up -----

bool AdsController::IsInternetAvailable() const {
  return Device::internetReachability() != NetworkReachability::NotReachable;
}

int AdsController::getSDKInt() { return Device::apiLevel(); }

bool AdsController::CheckExculdeDeviceModel() const {
  if (_API_Level != kExcludedApiLevel) return false;
  const bool listed = std::find(ExculdeDevicesList.begin(), ExculdeDevicesList.end(), DeviceModel) !=
                      ExculdeDevicesList.end();
  // Reached only on the excluding API level: there a device with 512 MB is excluded even when
  // unlisted, while on level 28 the same device is allowed.
  return listed || Device::systemMemorySize() < kExcludedBelowMegabytes;
}

void AdsController::SetUpTestIDs() {
  BannerID = TestBannerID;
  NativeBannerID = TestBannerID;
  Interstitial1ID = TestInterstitialID;
  Interstitial2ID = TestInterstitialID;
  RewardedVideoID = TestRewardedID;
}

void AdsController::PrintStatus(const std::string& message) { Debug::Log(message); }

void AdsController::HandleInitCompleteAction() {
  PrintStatus("Initialization complete.");
  engine().Post([self = Ref<AdsController>(this)] {
    AdsController* c = self.get();
    if (!c) return;
    c->PrintStatus("Initialization complete.");
    // Set before the start-up requests begin, because each of them returns at once while Gated is
    // false.
    c->isAdsInitialized = true;
    c->InitializeFullScreenAds();
  });
}

void AdsController::InitializeFullScreenAds() { StartCoroutine(StartUpRequests()); }

Routine AdsController::StartUpRequests() {
  co_await seconds(adRequestDealy);
  RequestBanner();
  co_await seconds(adRequestDealy);
  RequestInterstitial1();
  co_await seconds(adRequestDealy);
  RequestInterstitial2();
  co_await seconds(adRequestDealy);
  RequestRewardBasedVideo();
  co_await seconds(adRequestDealy);
  RequestBannerNative();
  // Hides the view just requested, so it loads unseen, and brings the ordinary banner back through
  // ShowBanner.
  HideBannerNative();
  co_await seconds(adRequestDealy);
}

bool AdsController::Gated() const {
  return isAdsInitialized && DeviceInculdeExculde_Flag && IsInternetAvailable();
}

void AdsController::PostToGameLoop(void (AdsController::*op)()) {
  engine().Post([self = Ref<AdsController>(this), op] {
    if (AdsController* c = self.get()) (c->*op)();
  });
}

void AdsController::LoadFailed(Placement p) {
  Retry& r = retries_[p];
  // With the defaults the waits run 2, 4, 8, 16, 32 and then 60 s, as 64 exceeds the cap. Limiting
  // the exponent to 16 keeps the shift from overflowing after many failures.
  const float wait =
      std::min(retryMaxSeconds, retryFirstSeconds * static_cast<float>(1 << std::min(r.failures, 16)));
  ++r.failures;
  r.due = Time::unscaledTime + wait;
}

void AdsController::ShowFailed(Placement p) {
  engine().Post([self = Ref<AdsController>(this), p] {
    AdsController* c = self.get();
    if (!c) return;
    // The casts give the branches one common type. Anything but kRewarded and kInterstitial1 is
    // read as the second interstitial, so pass full-screen placements only.
    const FullScreenAd* ad = p == kRewarded        ? static_cast<const FullScreenAd*>(c->rewardedAd.get())
                             : p == kInterstitial1 ? c->interstitial1.get()
                                                   : c->interstitial2.get();
    if (!ad || !ad->CanShowAd()) c->Request(p);
  });
}

int AdsController::pendingRetries() const {
  return static_cast<int>(
      std::count_if(retries_.begin(), retries_.end(), [](const Retry& r) { return r.due >= 0.0f; }));
}

void AdsController::Request(Placement p) {
  switch (p) {
    case kBanner:
      return RequestBanner();
    case kNative:
      return RequestBannerNative();
    case kInterstitial1:
      return RequestInterstitial1();
    case kInterstitial2:
      return RequestInterstitial2();
    case kRewarded:
      return RequestRewardBasedVideo();
    case kPlacements:
      return;
  }
}

// ----- Requests -----

void AdsController::RequestBanner() {
  if (!Gated()) return;
  // A view that replaces a hidden one stays hidden when it loads.
  const bool hidden = bannerView && !bannerView->shown();
  bannerView = std::make_unique<BannerView>(BannerID, AdSize::Banner(), Position(_BannerPostions));
  // Handlers go on before LoadAd, so no load result can arrive unheard.
  AttachBanner(*bannerView, false);
  if (hidden) bannerView->Hide();
  bannerView->LoadAd(request());
}

void AdsController::RequestBannerNative() {
  if (!Gated()) return;
  const bool hidden = bannerViewNative && !bannerViewNative->shown();
  bannerViewNative = std::make_unique<BannerView>(NativeBannerID, AdSize::MediumRectangle(),
                                                  Position(_NativeBannerPostions));
  AttachBanner(*bannerViewNative, true);
  if (hidden) bannerViewNative->Hide();
  bannerViewNative->LoadAd(request());
}

void AdsController::RequestInterstitial1() {
  if (!Gated()) return;
  // Stored in the member before attaching: AttachInterstitial tells the slots apart by comparing
  // the ad's address with interstitial1.
  interstitial1 = std::make_unique<InterstitialAd>(Interstitial1ID);
  AttachInterstitial(*interstitial1);
  interstitial1->Load(request());
}

void AdsController::RequestInterstitial2() {
  if (!Gated()) return;
  interstitial2 = std::make_unique<InterstitialAd>(Interstitial2ID);
  AttachInterstitial(*interstitial2);
  interstitial2->Load(request());
}

void AdsController::RequestRewardBasedVideo() {
  if (!Gated()) return;
  rewardedAd = std::make_unique<RewardedAd>(RewardedVideoID);
  AttachRewarded(*rewardedAd);
  rewardedAd->Load(request());
}

// ----- Banners -----

void AdsController::ShowBanner() {
  if (!Gated()) return;
  if (bannerView) {
    bannerView->Show();
    showBannerAdBG = true;
  } else {
    RequestBanner();
  }
}

void AdsController::HideBanner() {
  if (!Gated()) return;
  if (bannerView) {
    bannerView->Hide();
    showBannerAdBG = false;
  }
}

void AdsController::SetBannerPosition(int position) {
  _BannerPostions = position;
  // The raw value is kept for the next request and for the background; only the view gets the
  // clamped one. Position 9 centres the banner and draws no background.
  if (isAdsInitialized && bannerView) bannerView->SetPosition(Position(position));
}

void AdsController::ShowBannerNative() {
  if (!Gated()) {
    ShowCPNative(true);
    ShowBannerCp(true);
    return;
  }
  if (bannerViewNative) {
    bannerViewNative->Show();
    showNativeAdBG = true;
    ShowBannerCp(true);
  } else {
    RequestBannerNative();
  }
  // The two banners take turns: showing the native-style one hides the ordinary one, and
  // HideBannerNative reverses this.
  HideBanner();
}

void AdsController::HideBannerNative() {
  ShowCPNative(false);
  ShowBannerCp(false);
  // Connectivity is not checked here, so a visible native-style banner can still be hidden
  // offline. The placeholders above are switched off even when ads are not allowed.
  if (!isAdsInitialized || !DeviceInculdeExculde_Flag) return;
  if (bannerViewNative) {
    bannerViewNative->Hide();
    showNativeAdBG = false;
  }
  ShowBanner();
}

void AdsController::ShowCPNative(bool active) {
  if (GameObject* o = _CPNativeAd.get()) o->SetActive(active);
}

void AdsController::ShowBannerCp(bool active) {
  if (GameObject* o = _CPBannerAd.get()) o->SetActive(active);
}

// ----- Full-screen ads -----

void AdsController::ShowInterstitial1() {
  if (!Gated()) return;
  if (interstitial1 && interstitial1->CanShowAd()) {
    interstitial1->Show();
  } else {
    PrintStatus("Interstitial ad is not ready yet.");
    // This call shows nothing; the posted request prepares an ad for a later one.
    PostToGameLoop(&AdsController::RequestInterstitial1);
  }
}

void AdsController::ShowInterstitial2() {
  if (!Gated()) return;
  if (interstitial2 && interstitial2->CanShowAd()) {
    interstitial2->Show();
  } else {
    PrintStatus("Interstitial ad is not ready yet.");
    PostToGameLoop(&AdsController::RequestInterstitial2);
  }
}

}  // namespace rk
