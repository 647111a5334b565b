#include "scenes/ads_service.h"

#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "ads/promo_placeholders.h"
#include "ads/store_link.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

// Above every game canvas, below the ads themselves (AdOverlay).
constexpr int kAdsCanvasOrder = 9000;

const Rgba kOverlay = Rgba::FromBytes(0, 0, 0, 200);
const Rgba kPromo = Rgba::FromBytes(250, 246, 235);

// Parallel lists of one placeholder; all must have the same length as the first.
std::vector<std::vector<std::string>> Columns(DataFile& data, std::initializer_list<const char*> fields) {
  std::vector<std::vector<std::string>> columns;
  for (const char* f : fields) columns.push_back(data.Strings(f, 0));
  for (size_t i = 1; i < columns.size(); ++i) {
    if (columns[i].size() != columns[0].size()) {
      log::error(std::string("data/ads.json: field '") + *(fields.begin() + i) +
                 "': must have as many entries as '" + *fields.begin() + "'");
      columns[i].resize(columns[0].size());
    }
  }
  return columns;
}

GameObject* BuildNativePromo(GameObject* canvas, DataFile& data) {
  GameObject* panel = ui::Box(canvas, "CPNativeAd", {0.0f, 0.0f}, {150, 125}, {300, 250}, kPromo, "rounded");
  Image* picture = ui::Box(panel, "CPNativePicture", {0.5f, 0.5f}, {0, 20}, {270, 170}, Rgba::White(), "")
                       ->GetComponent<Image>();
  picture->raycastTarget = false;
  NativeCp* cp = panel->AddComponent<NativeCp>();
  cp->ads = picture;
  const auto columns = Columns(data, {"promos.nativeLinks", "promos.nativePictures"});
  for (size_t i = 0; i < columns[0].size(); ++i) cp->native.push_back({columns[0][i], columns[1][i]});
  Button* open = ui::MakeButton(panel, "CPNativeInstall", "INSTALL", {0.5f, 0.0f}, {0, 30}, {200, 44},
                                Rgba::FromBytes(46, 160, 67));
  open->onClick.AddCall(cp, "GameOpenLink");
  panel->SetActive(false);
  return panel;
}

GameObject* BuildBannerPromo(GameObject* canvas, DataFile& data) {
  GameObject* panel = ui::Box(canvas, "CPBannerAd", {0.5f, 1.0f}, {0, -30}, {480, 60}, kPromo, "rounded");
  BannerCp* cp = panel->AddComponent<BannerCp>();
  const auto picture = [&](const char* name, float x, float w) {
    Image* i = ui::Box(panel, name, {0.5f, 0.5f}, {x, 0}, {w, 50}, Rgba::White(), "")->GetComponent<Image>();
    i->raycastTarget = false;
    return i;
  };
  cp->cptitle = picture("CPBannerTitle", -150, 160);
  cp->Image1 = picture("CPBannerImage1", 0, 50);
  cp->Image2 = picture("CPBannerImage2", 60, 50);
  cp->Image3 = picture("CPBannerImage3", 120, 50);
  const auto columns =
      Columns(data, {"promos.bannerLinks", "promos.bannerBackgrounds", "promos.bannerPictures1",
                     "promos.bannerPictures2", "promos.bannerPictures3"});
  for (size_t i = 0; i < columns[0].size(); ++i)
    cp->banner.push_back({columns[0][i], columns[1][i], columns[2][i], columns[3][i], columns[4][i]});
  Button* open = ui::MakeButton(panel, "CPBannerInstall", "GET", {1.0f, 0.5f}, {-45, 0}, {80, 44},
                                Rgba::FromBytes(46, 160, 67));
  open->onClick.AddCall(cp, "GameOpenLink");
  panel->SetActive(false);
  return panel;
}

void BuildController(GameObject& root) {
  Engine& e = root.engine();
  DataFile data = DataFile::Open("ads.json");
  AdsController* ads = root.AddComponent<AdsController>();
  ads->TestAD = data.Bool("testAd", false);
  ads->BannerID = data.String("units.banner");
  ads->NativeBannerID = data.String("units.nativeBanner");
  ads->Interstitial1ID = data.String("units.interstitial1");
  ads->Interstitial2ID = data.String("units.interstitial2");
  ads->RewardedVideoID = data.String("units.rewarded");
  ads->TestBannerID = data.String("testUnits.banner");
  ads->TestInterstitialID = data.String("testUnits.interstitial");
  ads->TestRewardedID = data.String("testUnits.rewarded");
  ads->_BannerPostions = data.Int("bannerPosition", 0, 0, 6);
  ads->_NativeBannerPostions = data.Int("nativeBannerPosition", 4, 0, 6);
  ads->ExculdeDevicesList = data.Strings("excludedDevices", 0);
  ads->PrimaryNetwork = data.String("primaryNetwork", "simulated");
  ads->tex = data.String("backgroundSprite", "rounded");
  ads->retryFirstSeconds = static_cast<float>(data.Number("retry.firstSeconds", 2.0, 0.1, 600.0));
  ads->retryMaxSeconds = static_cast<float>(data.Number("retry.maxSeconds", 60.0, 0.1, 3600.0));
  StoreLink::detailsAddress = data.String("storeDetailsAddress", "market://details?id=");

  GameObject* canvas = e.CreateObject("AdsCanvas", &root.transform());
  canvas->AddComponent<Canvas>()->sortingOrder = kAdsCanvasOrder;
  GameObject* loading = ui::FullPanel(canvas, "AdLoadingScreen", kOverlay);
  ui::Label(loading, "AdLoadingText", "Advertisment Loading ......", {0.5f, 0.5f}, {0, 0}, {900, 80}, 40,
            Rgba::White());
  loading->SetActive(false);
  GameObject* rewarded = ui::FullPanel(canvas, "RewardedLoading", kOverlay);
  ui::Label(rewarded, "RewardedLoadingText", "Loading...", {0.5f, 0.5f}, {0, 0}, {900, 80}, 40,
            Rgba::White());
  rewarded->SetActive(false);
  ads->_LoadingScreen = loading;
  ads->_RewardedLoading = rewarded;
  ads->_CPNativeAd = BuildNativePromo(canvas, data);
  ads->_CPBannerAd = BuildBannerPromo(canvas, data);
  data.Report();
}

}  // namespace

void RegisterAdsService() { AdsController::prefab = ObjectTemplate{"AdsController", BuildController}; }

SimulatedAdNetworkSettings AdNetworkSettings(bool auto_viewer) {
  DataFile data = DataFile::Open("ads.json");
  SimulatedAdNetworkSettings s;
  const auto rate = [&](const char* f, double fallback) { return data.Number(f, fallback, 0.0, 1.0); };
  const auto frames = [&](const char* f, int fallback) { return data.Int(f, fallback, 1, 100000); };
  s.fillRate = rate("network.fillRate", s.fillRate);
  s.initFrames = frames("network.initFrames", s.initFrames);
  s.minLatencyFrames = frames("network.minLatencyFrames", s.minLatencyFrames);
  s.maxLatencyFrames = frames("network.maxLatencyFrames", s.maxLatencyFrames);
  s.lateRate = rate("network.lateRate", s.lateRate);
  s.lateFrames = frames("network.lateFrames", s.lateFrames);
  s.duplicateRate = rate("network.duplicateRate", s.duplicateRate);
  s.reorderRate = rate("network.reorderRate", s.reorderRate);
  s.failToShowRate = rate("network.failToShowRate", s.failToShowRate);
  s.closeEarlyRate = rate("network.closeEarlyRate", s.closeEarlyRate);
  s.interstitialFrames = frames("network.interstitialFrames", s.interstitialFrames);
  s.rewardedFrames = frames("network.rewardedFrames", s.rewardedFrames);
  s.closeEarlyFrames = frames("network.closeEarlyFrames", s.closeEarlyFrames);
  s.rewardAmount = data.Number("network.rewardAmount", s.rewardAmount, 0.0, 1e9);
  s.seed = static_cast<uint64_t>(data.Int("network.seed", 7, 0, 2147483647));
  s.autoViewer = auto_viewer;
  data.Report();
  return s;
}

void CreateAdsService(Engine& e) {
  AdsController::Instance();
  if (!AnalyticsHandler::instance) {
    Engine::BuildScope scope(e);
    e.CreateObject("AnalyticsHandler")->AddComponent<AnalyticsHandler>();
  }
}

}  // namespace rk
