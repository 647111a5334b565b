/*
 * Builds the ads controller and its user interface from ads.json. RegisterAdsService only stores
 * BuildController as the controller's template; when that runs, it copies the settings into the
 * controller, creates the loading screens and the two promo panels under one canvas, all hidden,
 * and hands them over. CreateAdsService asks for the controller and adds the analytics object if
 * there is none.
 */
#include "scenes/ads_service.h"

#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "ads/promo_placeholders.h"
#include "ads/store_link.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/ads_service_data.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

// Above every game canvas, below the ads themselves (AdOverlay).
constexpr int kAdsCanvasOrder = 9000;

// An alpha of 200 out of 255 is about 78 percent, so the game stays dimly visible behind the
// loading screens.
const Rgba kOverlay = Rgba::FromBytes(0, 0, 0, 200);
const Rgba kPromo = Rgba::FromBytes(250, 246, 235);
const Rgba kInstall = Rgba::FromBytes(46, 160, 67);

Image* Picture(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  Image* i = ui::Box(parent, name, {0.5f, 0.5f}, pos, size, Rgba::White(), "")->GetComponent<Image>();
  // The pictures take no clicks, so they cannot block a button they overlap.
  i->raycastTarget = false;
  return i;
}

// In the native-style banner's place: a medium rectangle at the bottom-left.
GameObject* BuildNativePromo(GameObject* canvas, const AdPromosData& data) {
  // The position is half the size (150 of 300, 125 of 250), which puts the panel's edges right on
  // the canvas corner.
  GameObject* panel = ui::Box(canvas, "CPNativeAd", {0.0f, 0.0f}, {150, 125}, {300, 250}, kPromo, "rounded");
  NativeCp* cp = panel->AddComponent<NativeCp>();
  cp->ads = Picture(panel, "CPNativePicture", {0, 20}, {270, 170});
  // Each entry is copied in file order, because `data` belongs to BuildController and is gone when
  // that returns.
  for (const NativePromoData& p : data.native) cp->native.push_back({p.gamelink, p.picture});
  Button* open =
      ui::MakeButton(panel, "CPNativeInstall", "INSTALL", {0.5f, 0.0f}, {0, 30}, {200, 44}, kInstall);
  // The click is bound by method name, so renaming GameOpenLink breaks the button without a
  // compile error.
  open->onClick.AddCall(cp, "GameOpenLink");
  panel->SetActive(false);
  return panel;
}

// In the banner's place at the top centre.
GameObject* BuildBannerPromo(GameObject* canvas, const AdPromosData& data) {
  GameObject* panel = ui::Box(canvas, "CPBannerAd", {0.5f, 1.0f}, {0, -30}, {480, 60}, kPromo, "rounded");
  BannerCp* cp = panel->AddComponent<BannerCp>();
  cp->cptitle = Picture(panel, "CPBannerTitle", {-150, 0}, {160, 50});
  cp->Image1 = Picture(panel, "CPBannerImage1", {0, 0}, {50, 50});
  cp->Image2 = Picture(panel, "CPBannerImage2", {60, 0}, {50, 50});
  // The pictures end at x = 145 from the panel's centre; the button, 45 in from the right edge at
  // 240, starts at 155, which leaves a gap of 10.
  cp->Image3 = Picture(panel, "CPBannerImage3", {120, 0}, {50, 50});
  // The values below are matched by position, so their order must follow the members of the banner
  // entry: link, background, then the three pictures.
  for (const BannerPromoData& p : data.banner)
    cp->banner.push_back({p.gamelink, p.background, p.picture1, p.picture2, p.picture3});
  Button* open = ui::MakeButton(panel, "CPBannerInstall", "GET", {1.0f, 0.5f}, {-45, 0}, {80, 44}, kInstall);
  open->onClick.AddCall(cp, "GameOpenLink");
  panel->SetActive(false);
  return panel;
}

// Works on the new root object: settings first, then the canvas, and the panel references last,
// since the panels must exist before the controller can hold them.
void BuildController(GameObject& root) {
  Engine& e = root.engine();
  const AdsData data = LoadData<AdsData>("ads.json");
  AdsController* ads = root.AddComponent<AdsController>();
  ads->TestAD = data.testAd;
  ads->BannerID = data.units.banner;
  ads->NativeBannerID = data.units.nativeBanner;
  ads->Interstitial1ID = data.units.interstitial1;
  ads->Interstitial2ID = data.units.interstitial2;
  ads->RewardedVideoID = data.units.rewarded;
  ads->TestBannerID = data.testUnits.banner;
  ads->TestInterstitialID = data.testUnits.interstitial;
  ads->TestRewardedID = data.testUnits.rewarded;
  ads->_BannerPostions = data.bannerPosition;
  ads->_NativeBannerPostions = data.nativeBannerPosition;
  // Only the model of each excluded device reaches the controller.
  for (const ExcludedDeviceData& d : data.excludedDevices) ads->ExculdeDevicesList.push_back(d.model);
  ads->PrimaryNetwork = data.primaryNetwork;
  ads->tex = data.backgroundSprite;
  ads->retryFirstSeconds = data.retry.firstSeconds;
  ads->retryMaxSeconds = data.retry.maxSeconds;
  // This one is static rather than a controller field, so the address outlives the root object.
  StoreLink::detailsAddress = data.storeDetailsAddress;

  // As a child of the root, the canvas with all its panels shares the controller's lifetime.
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
  // The panels were deactivated above, so nothing shows until one is activated through these
  // references.
  ads->_LoadingScreen = loading;
  ads->_RewardedLoading = rewarded;
  ads->_CPNativeAd = BuildNativePromo(canvas, data.promos);
  ads->_CPBannerAd = BuildBannerPromo(canvas, data.promos);
}

}  // namespace

void RegisterAdsService() { AdsController::prefab = ObjectTemplate{"AdsController", BuildController}; }

SimulatedAdNetworkSettings AdNetworkSettings(bool auto_viewer) {
  // Reads ads.json itself instead of asking the controller, so the settings do not depend on the
  // service having been created.
  return LoadData<AdsData>("ads.json").network.Settings(auto_viewer);
}

void CreateAdsService(Engine& e) {
  // The returned controller is not needed here; the call is made for its effect.
  AdsController::Instance();
  // This check keeps a repeated call from adding a second handler while one is registered.
  if (!AnalyticsHandler::instance) {
    // The scope lasts to the end of the block, so both the object and its component are created
    // inside it.
    Engine::BuildScope scope(e);
    e.CreateObject("AnalyticsHandler")->AddComponent<AnalyticsHandler>();
  }
}

}  // namespace rk
