// Start-up of the ad service: registration, exclusions, the five requests, the gates.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace rk::testing {
namespace {

TEST_F(AdsTest, StartUpRequestsTheFivePlacementsThreeTenthsApartAndShowsTheTopBanner) {
  MakeController();
  // Initialisation is driven by hand here, one frame per stage. The first frame may only send the
  // initialize call; loads have to wait for the network's answer.
  Frames(1);
  ASSERT_EQ(network->CallsOf("initialize").size(), 1u);
  EXPECT_TRUE(network->CallsOf("load").empty());
  AdEvent init;
  init.kind = AdEventKind::Initialized;
  network->Emit(init);
  Frames(1);
  EXPECT_EQ(LogCount("Initialization complete."), 1);
  EXPECT_FALSE(ads->isAdsInitialized);  // the second step runs on the next frame
  Frames(1);
  EXPECT_EQ(LogCount("Initialization complete."), 2);
  EXPECT_TRUE(ads->isAdsInitialized);
  const uint64_t start = Time::frameCount;
  // The fifth request is due at 5 * 0.3 = 1.5 s, so 1.9 s covers the whole series.
  Seconds(1.9);
  const auto loads = network->CallsOf("load");
  // Has to be an ASSERT, because the loop below indexes five entries and would read past the end
  // of a shorter list.
  ASSERT_EQ(loads.size(), 5u);
  const AdFormat order[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Interstitial,
                            AdFormat::Rewarded, AdFormat::MediumRectangle};
  const char* units[] = {"unit-banner", "unit-i1", "unit-i2", "unit-rewarded", "unit-native"};
  // For the last request, i = 4, the expected distance is 18 * 5 = 90 frames, give or take one.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(loads[i].format, order[i]) << i;
    EXPECT_EQ(loads[i].unit, units[i]) << i;
    // 0.3 s of game time apart, the first 0.3 s after the completion step (18 frames of 1/60 s).
    EXPECT_NEAR(static_cast<double>(loads[i].frame - start), 18.0 * static_cast<double>(i + 1), 1.0) << i;
  }
  // No show call is made after the fill: the top banner has to appear by itself, while the native
  // one stays hidden until a panel asks for it.
  FillPendingLoads();
  Frames(1);
  EXPECT_TRUE(ads->bannerView->visible());
  EXPECT_FALSE(ads->bannerViewNative->visible());
  EXPECT_TRUE(ads->showBannerAdBG);
  EXPECT_FALSE(ads->showNativeAdBG);
  EXPECT_EQ(ads->_BannerPostions, 0);
  EXPECT_EQ(sdk->visibleBanners(AdFormat::Banner), 1);
}

TEST_F(AdsTest, OfflineAtStartNothingIsRequestedAndThePlaceholdersStandIn) {
  Device::SetOnlineOverride(false);
  StartUp();
  EXPECT_TRUE(network->CallsOf("load").empty());
  ads->ShowInterstitial1();
  ads->ShowRewaredVideo();
  // The frames give a request put off by either show call time to surface before the list is
  // checked again.
  Frames(2);
  EXPECT_TRUE(network->CallsOf("load").empty());
  ads->ShowBannerNative();
  EXPECT_TRUE(ads->_CPNativeAd->activeSelf());
  EXPECT_TRUE(ads->_CPBannerAd->activeSelf());
  ads->HideBannerNative();
  EXPECT_FALSE(ads->_CPNativeAd->activeSelf());
  EXPECT_FALSE(ads->_CPBannerAd->activeSelf());
}

// The Initialized event is never emitted, so the controller stays in its waiting state. The show
// calls must leave without even logging that the interstitial is not ready.
TEST_F(AdsTest, BeforeInitialisationShowsDoNothingAndRequestNothing) {
  MakeController();
  Frames(1);
  ads->ShowInterstitial1();
  ads->ShowBanner();
  EXPECT_FALSE(ads->IsRewaredVideo());
  Frames(3);
  EXPECT_TRUE(network->CallsOf("load").empty());
  EXPECT_EQ(LogCount("Interstitial ad is not ready yet."), 0);
}

struct ExclusionCase {
  // Becomes part of the generated test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  int api;
  const char* model;
  int memory_mb;
  bool test_ad;
  bool allowed;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one AdsTest already has.
class ExclusionTest : public AdsTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(ExclusionTest, OnlyApiLevel27WithAListedModelOrLittleMemoryIsExcluded) {
  const ExclusionCase& c = GetParam();
  Device::SetApiLevel(c.api);
  Device::SetModelOverride(std::string(c.model));
  Device::SetMemoryOverride(c.memory_mb);
  // TestAD has to be set between MakeController() and StartUp(), since start-up decides from it
  // whether the device is checked at all.
  MakeController()->TestAD = c.test_ad;
  ads->TestBannerID = "test-banner";
  StartUp();
  EXPECT_EQ(ads->DeviceInculdeExculde_Flag, c.allowed);
  // The level stays empty in test mode, which goes with the exclusion being passed over:
  // TestModeListed meets both conditions and is still allowed.
  EXPECT_EQ(ads->_API_Level, c.test_ad ? "" : std::to_string(c.api));
  EXPECT_EQ(network->CallsOf("load").size(), c.allowed ? 5u : 0u);
  ads->ShowBannerNative();
  EXPECT_EQ(ads->_CPNativeAd->activeSelf(), !c.allowed);
}

// Memory of 512 is excluded and 600 is not, so the limit lies between them. Model names compare
// with case, and level 28 is allowed even when both other conditions hold.
INSTANTIATE_TEST_SUITE_P(
    Devices, ExclusionTest,
    ::testing::Values(ExclusionCase{"Api27Listed", 27, "Listed Phone", 4096, false, false},
                      ExclusionCase{"Api27LowMemory", 27, "Other Phone", 512, false, false},
                      ExclusionCase{"Api27Enough", 27, "Other Phone", 600, false, true},
                      ExclusionCase{"Api27ListedOtherCase", 27, "listed phone", 4096, false, true},
                      ExclusionCase{"Api28ListedLowMemory", 28, "Listed Phone", 512, false, true},
                      ExclusionCase{"TestModeListed", 27, "Listed Phone", 512, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One test identifier serves both banners, and one serves both interstitials. The last check
// follows the rewarded identifier through to the load request, so replacing the fields too late
// would show.
TEST_F(AdsTest, TestModePutsTheTestIdentifiersInPlace) {
  MakeController()->TestAD = true;
  ads->TestBannerID = "test-banner";
  ads->TestInterstitialID = "test-interstitial";
  ads->TestRewardedID = "test-rewarded";
  StartUp();
  EXPECT_EQ(ads->BannerID, "test-banner");
  EXPECT_EQ(ads->NativeBannerID, "test-banner");
  EXPECT_EQ(ads->Interstitial1ID, "test-interstitial");
  EXPECT_EQ(ads->Interstitial2ID, "test-interstitial");
  EXPECT_EQ(ads->RewardedVideoID, "test-rewarded");
  EXPECT_EQ(network->Last("load", AdFormat::Rewarded)->unit, "test-rewarded");
}

TEST_F(AdsTest, ASecondControllerDestroysItselfAndInstanceFindsOrMakesOne) {
  // Nothing has made a controller yet, so the first Instance() call below has to build one from
  // the prefab.
  EXPECT_EQ(AdsController::_instance, nullptr);
  int built = 0;
  AdsController::prefab = ObjectTemplate{"AdsController", [&](GameObject& root) {
                                           ++built;
                                           root.AddComponent<AdsController>();
                                         }};
  AdsController* made = AdsController::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(made->gameObject().name, "AdsController(Clone)");
  EXPECT_EQ(AdsController::Instance(), made);
  {
    Engine::BuildScope scope(*engine);
    engine->CreateObject("Another")->AddComponent<AdsController>();
  }
  Frames(1);
  // The newcomer removes its whole object within a frame, and the first controller keeps its place
  // in _instance.
  EXPECT_EQ(engine->Find("Another"), nullptr);
  EXPECT_EQ(AdsController::_instance, made);
  // Destroying the controller must also clear the static pointer, or the next Instance() call
  // would hand out a dead object.
  engine->DestroyImmediate(&made->gameObject());
  EXPECT_EQ(AdsController::_instance, nullptr);
}

// No banner exists before start-up, so position 3 is stored and applied when the banner is made.
// Once it exists, a new position moves it at once.
TEST_F(AdsTest, SetBannerPositionBeforeTheBannerOnlyStoresIt) {
  MakeController();
  ads->SetBannerPosition(3);
  StartUp();
  EXPECT_EQ(ads->bannerView->position(), AdPosition::TopRight);
  ads->SetBannerPosition(0);
  EXPECT_EQ(ads->bannerView->position(), AdPosition::Top);
}

}  // namespace
}  // namespace rk::testing
