/*
 * Binds the ad settings to their keys in the data file and checks them. AdsData::fields is the
 * root and passes its nested objects and lists to the DataFields visitor, which meets their own
 * fields() methods. Ranges of single values go along with the binding; rules that compare two
 * members or look into a text come after it and report through Problem. AdNetworkData::Settings
 * then copies the network values into the struct that the simulated network takes.
 */
#include "scenes/ads_service_data.h"

#include "ads/store_link.h"

namespace rk {
namespace {
// Reports under the fixed key "gamelink", so a caller must have bound its identifier to that key
// first; called earlier, it would test the old value.
void PackageIdentifier(DataFields& f, const std::string& id) {
  if (!StoreLink::IsPackageIdentifier(id))
    f.Problem("gamelink", "must be a package identifier (letters, digits, '_' and '.')");
}
}  // namespace

void AdUnitsData::fields(DataFields& f) {
  f.String("banner", banner);
  f.String("nativeBanner", nativeBanner);
  f.String("interstitial1", interstitial1);
  f.String("interstitial2", interstitial2);
  f.String("rewarded", rewarded);
}

void AdTestUnitsData::fields(DataFields& f) {
  f.String("banner", banner);
  f.String("interstitial", interstitial);
  f.String("rewarded", rewarded);
}

void ExcludedDeviceData::fields(DataFields& f) {
  f.String("model", model, /*required=*/true);
  // Covers an entry whose key is there but holds no text.
  if (model.empty()) f.Problem("model", "must not be empty");
}

void AdRetryData::fields(DataFields& f) {
  f.Number("firstSeconds", firstSeconds, "seconds", 0.1, 600.0);
  f.Number("maxSeconds", maxSeconds, "seconds", 0.1, 3600.0);
  // The ranges above see one value at a time: 100 and 60 fit both of them, yet the pair is
  // reported here. Equal values pass.
  if (firstSeconds > maxSeconds) f.Problem("firstSeconds", "must not be above maxSeconds");
}

void NativePromoData::fields(DataFields& f) {
  f.String("gamelink", gamelink, /*required=*/true);
  f.String("picture", picture);
  PackageIdentifier(f, gamelink);
}

void BannerPromoData::fields(DataFields& f) {
  f.String("gamelink", gamelink, /*required=*/true);
  f.String("background", background);
  f.String("picture1", picture1);
  f.String("picture2", picture2);
  f.String("picture3", picture3);
  PackageIdentifier(f, gamelink);
}

void AdPromosData::fields(DataFields& f) {
  // Both lists may be empty.
  f.List("native", native, 0, 50);
  f.List("banner", banner, 0, 50);
}

void AdNetworkData::fields(DataFields& f) {
  f.Number("fillRate", fillRate, "share", 0.0, 1.0);
  f.Int("initFrames", initFrames, "frames", 1, 6000);
  f.Int("minLatencyFrames", minLatencyFrames, "frames", 1, 6000);
  f.Int("maxLatencyFrames", maxLatencyFrames, "frames", 1, 6000);
  f.Number("lateRate", lateRate, "share", 0.0, 1.0);
  f.Int("lateFrames", lateFrames, "frames", 1, 6000);
  f.Number("duplicateRate", duplicateRate, "share", 0.0, 1.0);
  f.Number("reorderRate", reorderRate, "share", 0.0, 1.0);
  f.Number("failToShowRate", failToShowRate, "share", 0.0, 1.0);
  f.Number("closeEarlyRate", closeEarlyRate, "share", 0.0, 1.0);
  f.Int("interstitialFrames", interstitialFrames, "frames", 3, 36000);
  f.Int("rewardedFrames", rewardedFrames, "frames", 3, 36000);
  f.Int("closeEarlyFrames", closeEarlyFrames, "frames", 3, 36000);
  f.Number("rewardAmount", rewardAmount, "", 0.0, 1e6);
  // The lower bound of 0 matters to Settings, which casts the seed to an unsigned type: -1 would
  // turn into 18446744073709551615.
  f.Int("seed", seed, "", 0, 2147483647);
  if (minLatencyFrames > maxLatencyFrames)
    f.Problem("minLatencyFrames", "must not be above maxLatencyFrames");
}

// Copies member by member and checks nothing, so it relies on fields() for the ranges. A new knob
// needs a line here too, or the file's value would not reach the network. autoViewer comes from
// the caller, not from the data.
SimulatedAdNetworkSettings AdNetworkData::Settings(bool auto_viewer) const {
  SimulatedAdNetworkSettings s;
  s.fillRate = fillRate;
  s.initFrames = initFrames;
  s.minLatencyFrames = minLatencyFrames;
  s.maxLatencyFrames = maxLatencyFrames;
  s.lateRate = lateRate;
  s.lateFrames = lateFrames;
  s.duplicateRate = duplicateRate;
  s.reorderRate = reorderRate;
  s.failToShowRate = failToShowRate;
  s.closeEarlyRate = closeEarlyRate;
  s.interstitialFrames = interstitialFrames;
  s.rewardedFrames = rewardedFrames;
  s.closeEarlyFrames = closeEarlyFrames;
  s.rewardAmount = rewardAmount;
  s.seed = static_cast<uint64_t>(seed);
  s.autoViewer = auto_viewer;
  return s;
}

void AdsData::fields(DataFields& f) {
  f.Bool("testAd", testAd);
  f.Object("units", units);
  f.Object("testUnits", testUnits);
  f.Int("bannerPosition", bannerPosition, "", 0, 6);
  f.Int("nativeBannerPosition", nativeBannerPosition, "", 0, 6);
  f.List("excludedDevices", excludedDevices, 0, 500);
  f.String("primaryNetwork", primaryNetwork);
  f.String("backgroundSprite", backgroundSprite);
  f.Object("retry", retry);
  f.String("storeDetailsAddress", storeDetailsAddress);
  f.Object("promos", promos);
  f.Object("network", network);
  const std::string_view store = storeDetailsAddress;
  if (!store.starts_with("market://") && !store.starts_with("https://"))
    f.Problem("storeDetailsAddress", "must be a market:// or https:// address");
}

}  // namespace rk
