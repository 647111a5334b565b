#pragma once
// The ad service on the recording network: an engine with the SDK, the controller with its overlays and
// placeholders, online, on a device that may show ads. Helpers run frames and answer the network.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"
#include "platform/adsdk/recording_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"
#include "support/fresh_app_run.h"

namespace rk::testing {

inline constexpr double kAdFrame = 1.0 / 60.0;

class AdsTest : public ::testing::Test {
 public:
  support::FreshAppRun fresh;  // made before, and gone after, the engine and the SDK below

  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    Debug::enabled = true;
    Device::SetOnlineOverride(true);
    Device::SetModelOverride("Rickshaw Dev Phone");
    Device::SetMemoryOverride(4096);
    engine = std::make_unique<Engine>();
    auto net = std::make_unique<RecordingAdNetwork>();
    network = net.get();
    sdk = std::make_unique<AdSdk>(*engine, std::move(net));
    engine->AddSystem(sdk.get());
  }
  void TearDown() override {
    engine.reset();
    sdk.reset();
    AdsController::prefab = {};
  }

  // The controller with its scene references; not yet started.
  AdsController* MakeController() {
    Engine::BuildScope scope(*engine);
    GameObject* root = engine->CreateObject("AdsController");
    ads = root->AddComponent<AdsController>();
    ads->BannerID = "unit-banner";
    ads->NativeBannerID = "unit-native";
    ads->Interstitial1ID = "unit-i1";
    ads->Interstitial2ID = "unit-i2";
    ads->RewardedVideoID = "unit-rewarded";
    ads->ExculdeDevicesList = {"Listed Phone"};
    GameObject* loading = engine->CreateObject("AdLoadingScreen", &root->transform());
    loadingText = engine->CreateObject("AdLoadingText", &loading->transform())->AddComponent<Text>();
    loading->SetActive(false);
    GameObject* rewarded = engine->CreateObject("RewardedLoading", &root->transform());
    rewarded->SetActive(false);
    GameObject* cp_banner = engine->CreateObject("CPBannerAd", &root->transform());
    cp_banner->SetActive(false);
    GameObject* cp_native = engine->CreateObject("CPNativeAd", &root->transform());
    cp_native->SetActive(false);
    ads->_LoadingScreen = loading;
    ads->_RewardedLoading = rewarded;
    ads->_CPBannerAd = cp_banner;
    ads->_CPNativeAd = cp_native;
    return ads;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kAdFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kAdFrame + 0.5)); }

  // Runs the start-up through initialisation and the five requests, every load answered as filled.
  void StartUp() {
    RequestAll();
    FillPendingLoads();
    Frames(1);
  }
  // Runs the start-up through initialisation until the five requests are out, none answered yet.
  void RequestAll() {
    if (!ads) MakeController();
    Frames(1);
    AdEvent init;
    init.kind = AdEventKind::Initialized;
    network->Emit(init);
    Frames(2);
    Seconds(1.8);
  }
  // Answers every load not answered yet as filled.
  void FillPendingLoads() {
    for (const auto& c : network->CallsOf("load")) {
      if (answered_.count(c.ad)) continue;
      answered_.insert(c.ad);
      network->Answer(c.ad, AdEventKind::Loaded);
    }
  }
  uint64_t LastLoad(AdFormat f) const {
    const RecordingAdNetwork::Call* c = network->Last("load", f);
    return c ? c->ad : 0;
  }
  // Loads of this format so far.
  size_t Loads(AdFormat f) const {
    size_t n = 0;
    for (const auto& c : network->CallsOf("load")) n += c.format == f;
    return n;
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log::recent()) n += l.find(line) != std::string::npos;
    return n;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<AdSdk> sdk;
  RecordingAdNetwork* network = nullptr;
  AdsController* ads = nullptr;
  Text* loadingText = nullptr;

 private:
  std::set<uint64_t> answered_;
};

}  // namespace rk::testing
