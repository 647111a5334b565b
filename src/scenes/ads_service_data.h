/*
 * Holds the ad settings as plain structs whose initialisers are the defaults. AdsData is the root
 * and nests the others; fields() binds and checks a struct's members, and AdNetworkData::Settings
 * converts the network part for the simulated network. The structs have no constructors, because
 * the default lists below fill them by position in braces.
 */
#pragma once
// The scene values of the ad service and its simulated network, as data/ads.json states them
// (data/README.md documents them). Unit identifiers are the project's own; no real ad vendor's.
#include <string>
#include <vector>

#include "platform/adsdk/simulated_ad_network.h"
#include "platform/core/data_fields.h"

namespace rk {

struct AdUnitsData {
  std::string banner = "rickshaw-sim/banner/menu-top";
  std::string nativeBanner = "rickshaw-sim/mrec/panels";
  std::string interstitial1 = "rickshaw-sim/interstitial/menu";
  std::string interstitial2 = "rickshaw-sim/interstitial/level-end";
  std::string rewarded = "rickshaw-sim/rewarded/coins";
  void fields(DataFields& f);
};

// A smaller set than AdUnitsData: one interstitial stands against two there, and the native banner
// has no counterpart.
struct AdTestUnitsData {
  std::string banner = "rickshaw-test/banner";
  std::string interstitial = "rickshaw-test/interstitial";
  std::string rewarded = "rickshaw-test/rewarded";
  void fields(DataFields& f);
};

// A struct around one text gives each list entry its own fields(), where an empty model is
// reported.
struct ExcludedDeviceData {
  std::string model;
  void fields(DataFields& f);
};

// firstSeconds must not exceed maxSeconds; the defaults keep this, and fields() checks it for
// values from the file.
struct AdRetryData {
  float firstSeconds = 2.0f;  // real time
  float maxSeconds = 60.0f;
  void fields(DataFields& f);
};

struct NativePromoData {
  std::string gamelink;
  std::string picture;
  void fields(DataFields& f);
};

// The defaults in AdPromosData fill this by position. As the members are all strings, changing
// their order would still compile but put picture names in the wrong places.
struct BannerPromoData {
  std::string gamelink;
  std::string background, picture1, picture2, picture3;
  void fields(DataFields& f);
};

struct AdPromosData {
  std::vector<NativePromoData> native = {{"com.rickshaw.citytaxi", "promo_citytaxi"},
                                         {"com.rickshaw.truckhaul", "promo_truckhaul"},
                                         {"com.rickshaw.busdepot", "promo_busdepot"}};
  std::vector<BannerPromoData> banner = {{"com.rickshaw.citytaxi", "promo_citytaxi_rounded",
                                          "promo_citytaxi_a", "promo_citytaxi_b", "promo_citytaxi_c"},
                                         {"com.rickshaw.truckhaul", "promo_truckhaul_rounded",
                                          "promo_truckhaul_a", "promo_truckhaul_b", "promo_truckhaul_c"}};
  void fields(DataFields& f);
};

// Rates are shares from 0 to 1, lengths are counted in frames, and minLatencyFrames must not
// exceed maxLatencyFrames. By default fillRate is 1 and the late, duplicate, reorder, failure and
// early-close rates are 0.
struct AdNetworkData {
  float fillRate = 1.0f;
  int initFrames = 30;
  int minLatencyFrames = 12;
  int maxLatencyFrames = 30;
  float lateRate = 0.0f;
  int lateFrames = 20;
  float duplicateRate = 0.0f;
  float reorderRate = 0.0f;
  float failToShowRate = 0.0f;
  float closeEarlyRate = 0.0f;
  int interstitialFrames = 150;
  int rewardedFrames = 300;
  int closeEarlyFrames = 60;
  float rewardAmount = 10.0f;
  int seed = 7;
  void fields(DataFields& f);
  // Returns a separate struct, so later changes to this data do not reach settings already made.
  SimulatedAdNetworkSettings Settings(bool auto_viewer) const;
};

struct AdsData {
  bool testAd = false;
  AdUnitsData units;
  AdTestUnitsData testUnits;
  int bannerPosition = 0;        // top centre
  int nativeBannerPosition = 4;  // bottom-left
  std::vector<ExcludedDeviceData> excludedDevices = {{"Rickshaw Test Phone A27"},
                                                     {"Rickshaw Test Tablet B27"}};
  std::string primaryNetwork = "simulated";
  std::string backgroundSprite = "rounded";
  AdRetryData retry;
  std::string storeDetailsAddress = "market://details?id=";
  AdPromosData promos;
  AdNetworkData network;
  void fields(DataFields& f);
};

}  // namespace rk
