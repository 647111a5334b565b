// The touchpoint components on panels and buttons, and the store link they open.
#include <gtest/gtest.h>

#include "ads/analytics_handler.h"
#include "ads/interstital_ads_level_win.h"
#include "ads/native_banner.h"
#include "ads/promo_placeholders.h"
#include "ads/store_link.h"
#include "ads/watch_video.h"
#include "ads_fixture.h"
#include "platform/analytics/analytics.h"
#include "platform/ui/image.h"

namespace rk::testing {
namespace {

// The whole string has to match, so even a trailing newline is refused. Parts between dots may not
// be empty, and a single part such as "a" is enough. Address() has to agree with the check and
// give no value for a refused identifier.
TEST(StoreLink, AcceptsPackageIdentifiersOnly) {
  const struct {
    const char* id;
    bool ok;
  } cases[] = {
      {"com.rickshaw.citytaxi", true},
      {"a", true},
      {"com.x_y.Z9", true},
      {"", false},
      {"9com.x", false},
      {".com.x", false},
      {"com..x", false},
      {"com.x.", false},
      {"com.x&y=1", false},
      {"com.x;rm -rf", false},
      {"com/x", false},
      {"com.x\n", false},
      {"com.x%20y", false},
      {"id=com.x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoreLink::IsPackageIdentifier(c.id), c.ok) << c.id;
    EXPECT_EQ(StoreLink::Address(c.id).has_value(), c.ok) << c.id;
  }
  EXPECT_EQ(*StoreLink::Address("com.rickshaw.citytaxi"), "market://details?id=com.rickshaw.citytaxi");
}

class TouchpointTest : public AdsTest {
 public:
  // Pass active = false to fill in a component's fields before it is first enabled; the panels
  // below read their settings at that moment. The object is switched off before the build scope
  // closes. The engine owns the result.
  template <class T>
  T* Add(const char* name, bool active = true) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject(name);
    T* c = o->AddComponent<T>();
    o->SetActive(active);
    return c;
  }
};

TEST_F(TouchpointTest, NativeCpRotatesEveryThreeSecondsAndRestartsAtZero) {
  NativeCp* cp = Add<NativeCp>("CPNative", false);
  Image* picture = Add<Image>("Picture");
  cp->ads = picture;
  cp->native = {{"com.a.one", "one"}, {"com.a.two", "two"}, {"com.a.three", "three"}};
  cp->gameObject().SetActive(true);
  const char* expected[] = {"one", "two", "three", "one"};
  // The first picture shows at once, without a wait. On the fourth pass, i = 3, the index has
  // wrapped to 3 % 3 = 0.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(picture->sprite, expected[i]) << i;
    EXPECT_EQ(cp->cpcount, i % 3) << i;
    Seconds(3.0);
    // One more frame lets a change that falls right on the three-second mark take place.
    Frames(1);
  }
  // The loop waited once more after its last check, so the index is now 1 and the link belongs to
  // the second entry.
  cp->GameOpenLink();
  const auto opened = Device::openAddressRequests();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().address, "market://details?id=com.a.two");
  // Enabling again starts from the first entry instead of carrying on from the second.
  cp->gameObject().SetActive(false);
  cp->gameObject().SetActive(true);
  EXPECT_EQ(cp->cpcount, 0);
  EXPECT_EQ(picture->sprite, "one");
}

// Covers an empty list and an entry whose identifier is refused by the store link. Neither
// component has a picture assigned, so enabling them has to cope with that too.
TEST_F(TouchpointTest, EmptyOrMalformedPromosShowAndOpenNothing) {
  BannerCp* cp = Add<BannerCp>("CPBanner");
  Frames(2);
  cp->GameOpenLink();
  NativeCp* bad = Add<NativeCp>("CPNative", false);
  bad->native = {{"com.x\" ; reboot", "pic"}};
  bad->gameObject().SetActive(true);
  bad->GameOpenLink();
  EXPECT_TRUE(Device::openAddressRequests().empty());
}

TEST_F(TouchpointTest, NativeBannerPanelsPlaceAndSwapTheBanners) {
  StartUp();
  NativeBanner* panel = Add<NativeBanner>("Panel", false);
  // Chosen while the panel is off, because the position is taken when it is enabled: 5 with
  // bottomright set, 4 without.
  panel->bottomright = true;
  panel->gameObject().SetActive(true);
  EXPECT_EQ(ads->_NativeBannerPostions, 5);
  EXPECT_TRUE(ads->bannerViewNative->visible());
  EXPECT_FALSE(ads->bannerView->visible());
  // Closing the panel brings the top banner back, so the two banners are not on screen together.
  panel->gameObject().SetActive(false);
  EXPECT_FALSE(ads->bannerViewNative->visible());
  EXPECT_TRUE(ads->bannerView->visible());
  panel->bottomright = false;
  panel->gameObject().SetActive(true);
  EXPECT_EQ(ads->_NativeBannerPostions, 4);
  // This component hides the native banner as soon as it is enabled, even though the other panel
  // is still open.
  Add<Nativead>("NoNativePanel");
  EXPECT_FALSE(ads->bannerViewNative->visible());
}

TEST_F(TouchpointTest, ExcludedDeviceNativePanelShowsPlaceholdersAndNoBanner) {
  Device::SetApiLevel(27);
  // Level 27 with 512 of memory is enough for exclusion; the model plays no part here.
  Device::SetMemoryOverride(512);
  StartUp();
  NativeBanner* panel = Add<NativeBanner>("Panel");
  EXPECT_TRUE(ads->_CPNativeAd->activeSelf());
  EXPECT_TRUE(ads->_CPBannerAd->activeSelf());
  panel->gameObject().SetActive(false);
  EXPECT_FALSE(ads->_CPNativeAd->activeSelf());
  EXPECT_FALSE(ads->_CPBannerAd->activeSelf());
  // An excluded device requests nothing, so the banner object is never made and the panel has to
  // work without it.
  EXPECT_EQ(ads->bannerView, nullptr);
  EXPECT_EQ(sdk->visibleBanners(AdFormat::Banner), 0);
}

TEST_F(TouchpointTest, LevelEndLocksThreeSecondsOfflineEvenWhilePausedThenRunsItsCallbacks) {
  Device::SetOnlineOverride(false);
  StartUp();
  Button* a = Add<Button>("A");
  Button* b = Add<Button>("B");
  InterstitalAdsLevelWin* win = Add<InterstitalAdsLevelWin>("LevelEnd", false);
  // The empty slot has to be skipped, with the buttons on both sides of it still locked and
  // released.
  win->btns = {a, nullptr, b};
  int after = 0;
  win->nativeadsload.AddListener([&] { ++after; });
  // With game time stopped, a lock counted in scaled time would never end.
  Time::timeScale = 0.0f;
  win->gameObject().SetActive(true);
  EXPECT_FALSE(a->interactable);
  EXPECT_FALSE(b->interactable);
  // The checks at 2.95 s and 3.05 s bracket the three-second lock. Offline there is no ad break,
  // hence no loading screen.
  Seconds(2.95);
  EXPECT_FALSE(a->interactable);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(a->interactable);
  EXPECT_TRUE(b->interactable);
  EXPECT_EQ(after, 1);
}

TEST_F(TouchpointTest, LevelEndOnlineLocksSevenSecondsAroundTheBreak) {
  StartUp();
  Button* a = Add<Button>("A");
  InterstitalAdsLevelWin* win = Add<InterstitalAdsLevelWin>("LevelEnd", false);
  win->btns = {a};
  win->gameObject().SetActive(true);
  // The loading screen is up just after three seconds. The next checks fall at 3.05 + 3.9 = 6.95 s
  // and at 7.05 s, either side of the seven-second release.
  Seconds(3.05);
  EXPECT_TRUE(ads->_LoadingScreen->activeSelf());
  Seconds(3.9);
  EXPECT_FALSE(a->interactable);
  Seconds(0.1);
  EXPECT_TRUE(a->interactable);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  EXPECT_EQ(network->Last("show", AdFormat::Interstitial)->format, AdFormat::Interstitial);
}

TEST_F(TouchpointTest, WatchVideoTakesItsOwnButtonAndPaysItsRewardOnce) {
  StartUp();
  WatchVideo* watch = nullptr;
  {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("WatchButton");
    // The button sits on the same object and is not assigned by the test, so the component has to
    // find it by itself.
    o->AddComponent<Button>();
    watch = o->AddComponent<WatchVideo>();
  }
  int paid = 0;
  watch->RewadFunction.AddListener([&] { ++paid; });
  Frames(1);
  ASSERT_EQ(watch->WatchVideoButton.get(), watch->gameObject().GetComponent<Button>());
  watch->WatchVideoButton->Press();
  Seconds(3.05);
  // The show request follows the press by about three seconds. Its impression number ties the
  // answers below to this one showing.
  const uint64_t imp = network->CallsOf("show").back().impression;
  network->Answer(ads->rewardedAd->id(), AdEventKind::Opening, imp);
  network->Answer(ads->rewardedAd->id(), AdEventKind::Earned, imp);
  // A repeated Earned for the same impression must not pay a second time.
  network->Answer(ads->rewardedAd->id(), AdEventKind::Earned, imp);
  Frames(1);
  EXPECT_EQ(paid, 1);
}

TEST_F(TouchpointTest, AnalyticsStartsOnlyOnlineAndOnce) {
  AnalyticsHandler* first = Add<AnalyticsHandler>("Analytics");
  Frames(1);
  EXPECT_TRUE(first->isAnalyticsEnabled);
  EXPECT_EQ(AnalyticsHandler::instance, first);
  Add<AnalyticsHandler>("Second");
  Frames(1);
  EXPECT_EQ(engine->Find("Second"), nullptr);
  // Emptied first, so that the event found afterwards can only come from the call that follows.
  Analytics::Clear();
  first->_SendEvents("AdWatched");
  EXPECT_TRUE(Analytics::HasEvent("AdWatched"));
  // The first handler has to go before the next is added, or the new one would be destroyed as a
  // duplicate.
  engine->DestroyImmediate(&first->gameObject());

  Device::SetOnlineOverride(false);
  AnalyticsHandler* offline = Add<AnalyticsHandler>("Offline");
  Frames(1);
  EXPECT_FALSE(offline->isAnalyticsEnabled);
  Analytics::Clear();
  offline->_SendEvents("AdWatched");
  EXPECT_FALSE(Analytics::HasEvent("AdWatched"));
}

}  // namespace
}  // namespace rk::testing
