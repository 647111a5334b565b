// What the ad service does with each SDK event: the exact log texts, the hooks, the re-requests.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace rk::testing {
namespace {

// One row of the table: the event to answer for a placement format, and the texts its handling
// must log. Each text is a substring of a log line, and the order of the list is the order
// demanded.
struct EventCase {
  const char* name;
  AdFormat format;
  AdEventKind kind;
  std::vector<std::string> lines;
};

class EventLogTest : public AdsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventLogTest, EachEventIsLoggedWithItsText) {
  const EventCase& c = GetParam();
  MakeController();
  StartUp();
  log::clear_recent();
  // For interstitials the last load is slot 2, which is why the show below uses ShowInterstitial2:
  // the id answered and the ad shown must be the same.
  const uint64_t ad = LastLoad(c.format);
  ASSERT_NE(ad, 0u);
  uint64_t impression = 0;
  // Banner formats have no show call here, so their events keep impression 0. Load events come
  // before any show and are left out as well.
  if (c.kind != AdEventKind::Loaded && c.kind != AdEventKind::FailedToLoad &&
      (c.format == AdFormat::Interstitial || c.format == AdFormat::Rewarded)) {
    // A show first, so the events belong to its impression.
    if (c.format == AdFormat::Rewarded)
      ads->ShowRewaredVideo();
    else
      ads->ShowInterstitial2();
    impression = network->CallsOf("show").back().impression;
    // Closed, Paid and Earned follow an ad that has opened. Opening is itself under test in its
    // own row, and a failed show never opens.
    if (c.kind != AdEventKind::Opening && c.kind != AdEventKind::FailedToShow)
      network->Answer(ad, AdEventKind::Opening, impression);
    Frames(1);
    log::clear_recent();
  }
  if (c.kind == AdEventKind::Loaded) {
    // A fresh request of that placement, so its first load is the one answered.
    if (c.format == AdFormat::Banner) ads->RequestBanner();
    if (c.format == AdFormat::MediumRectangle) ads->RequestBannerNative();
    if (c.format == AdFormat::Interstitial) ads->RequestInterstitial2();
    if (c.format == AdFormat::Rewarded) ads->RequestRewardBasedVideo();
    // LastLoad is read again after the request, since the id saved at the top belongs to a load
    // that start-up already answered.
    network->Answer(LastLoad(c.format), c.kind);
  } else if (c.kind == AdEventKind::FailedToLoad) {
    if (c.format == AdFormat::Banner) ads->RequestBanner();
    if (c.format == AdFormat::MediumRectangle) ads->RequestBannerNative();
    if (c.format == AdFormat::Interstitial) ads->RequestInterstitial2();
    if (c.format == AdFormat::Rewarded) ads->RequestRewardBasedVideo();
    network->Answer(LastLoad(c.format), c.kind);
  } else {
    network->Answer(ad, c.kind, impression);
  }
  Frames(1);
  const std::vector<std::string> lines = log::recent();
  // The position carries over from one text to the next, so each match must lie on a later line
  // than the one before; other lines may stand between. For BannerLoaded, Width320 is searched
  // only after the line with Height50. A missing text runs the position to the end, and the texts
  // after it are then reported missing too.
  size_t at = 0;
  for (const std::string& want : c.lines) {
    bool found = false;
    for (; at < lines.size() && !found; ++at) found = lines[at].find(want) != std::string::npos;
    EXPECT_TRUE(found) << "missing, in order: \"" << want << "\"";
  }
}

// Paid texts stop after 1500 without a closing bracket, so whatever the log prints behind those
// digits still matches. The medium rectangle's paid row expects the plain Banner wording, unlike
// its other rows.
const EventCase kEventCases[] = {
    {"BannerLoaded", AdFormat::Banner, AdEventKind::Loaded, {"Height50", "Width320", "Banner ad loaded."}},
    {"BannerFailed",
     AdFormat::Banner,
     AdEventKind::FailedToLoad,
     {"Banner ad failed to load with error: No fill."}},
    {"BannerOpening", AdFormat::Banner, AdEventKind::Opening, {"Banner ad opening."}},
    {"BannerClosed", AdFormat::Banner, AdEventKind::Closed, {"Banner ad closed."}},
    {"BannerPaid",
     AdFormat::Banner,
     AdEventKind::Paid,
     {"Banner ad received a paid event. (currency: USD, value: 1500"}},
    {"NativeLoaded",
     AdFormat::MediumRectangle,
     AdEventKind::Loaded,
     {"Height :250", "Width :300", "Nativebanner ad loaded."}},
    {"NativeFailed",
     AdFormat::MediumRectangle,
     AdEventKind::FailedToLoad,
     {"Nativebanner ad failed to load with error: No fill."}},
    {"NativeOpening", AdFormat::MediumRectangle, AdEventKind::Opening, {"Nativebanner ad opening."}},
    {"NativeClosed", AdFormat::MediumRectangle, AdEventKind::Closed, {"Nativebanner ad closed."}},
    {"NativePaid",
     AdFormat::MediumRectangle,
     AdEventKind::Paid,
     {"Banner ad received a paid event. (currency: USD, value: 1500"}},
    {"InterstitialLoaded", AdFormat::Interstitial, AdEventKind::Loaded, {"Interstitial ad loaded."}},
    {"InterstitialFailed",
     AdFormat::Interstitial,
     AdEventKind::FailedToLoad,
     {"Interstitial ad failed to load with error: No fill."}},
    {"InterstitialFailedToShow",
     AdFormat::Interstitial,
     AdEventKind::FailedToShow,
     {"Interstitial ad failed to show."}},
    {"InterstitialOpening", AdFormat::Interstitial, AdEventKind::Opening, {"Interstitial ad opening."}},
    {"InterstitialClosed", AdFormat::Interstitial, AdEventKind::Closed, {"Interstitial ad closed."}},
    {"InterstitialPaid",
     AdFormat::Interstitial,
     AdEventKind::Paid,
     {"Interstitial ad received a paid event. (currency: USD, value: 1500"}},
    {"RewardLoaded", AdFormat::Rewarded, AdEventKind::Loaded, {"Reward ad loaded."}},
    {"RewardFailed", AdFormat::Rewarded, AdEventKind::FailedToLoad, {"Reward ad failed to load."}},
    {"RewardOpening", AdFormat::Rewarded, AdEventKind::Opening, {"Reward ad opening."}},
    {"RewardFailedToShow",
     AdFormat::Rewarded,
     AdEventKind::FailedToShow,
     {"Reward ad failed to show with error: The ad could not be shown."}},
    {"RewardClosed", AdFormat::Rewarded, AdEventKind::Closed, {"Reward ad closed."}},
    {"RewardEarned", AdFormat::Rewarded, AdEventKind::Earned, {"User earned Reward ad reward: 10"}},
    {"RewardPaid",
     AdFormat::Rewarded,
     AdEventKind::Paid,
     {"Rewarded ad received a paid event. (currency: USD, value: 1500"}},
};

// Row names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Events, EventLogTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, HooksRunForTheirEventsOnTheGameLoop) {
  MakeController();
  int loaded = 0, failed = 0, opened = 0, closed = 0;
  // The listeners are added before start-up so that its loads count too: banner, medium rectangle,
  // two interstitials and rewarded make 5.
  ads->OnAdLoadedEvent.AddListener([&] { ++loaded; });
  ads->OnAdFailedToLoadEvent.AddListener([&] { ++failed; });
  ads->OnAdOpeningEvent.AddListener([&] { ++opened; });
  ads->OnAdClosedEvent.AddListener([&] { ++closed; });
  StartUp();
  EXPECT_EQ(loaded, 5);
  ads->ShowInterstitial1();
  const uint64_t ad = LastLoad(AdFormat::Interstitial) - 1;  // slot 1 was requested before slot 2
  const uint64_t imp = network->CallsOf("show").back().impression;
  network->Answer(ad, AdEventKind::Opening, imp);
  network->Answer(ad, AdEventKind::Closed, imp);
  Frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  Frames(1);  // the re-request was posted to the game loop
  // Two interstitial loads come from start-up and one from the close; the unit below shows that
  // the new one went to slot 1, not slot 2.
  EXPECT_EQ(Loads(AdFormat::Interstitial), 3u);
  EXPECT_EQ(network->Last("load", AdFormat::Interstitial)->unit, "unit-i1");
  EXPECT_EQ(failed, 0);
}

TEST_F(AdsTest, ANotReadyShowLogsAndRequestsThatSlotAfresh) {
  MakeController();
  StartUp();
  ads->ShowInterstitial2();  // loaded: shown
  EXPECT_EQ(network->CallsOf("show").back().format, AdFormat::Interstitial);
  // Counted after the first show, so the one extra destroy at the end belongs to the replaced
  // handle alone.
  const size_t destroys = network->CallsOf("destroy").size();
  ads->ShowInterstitial2();  // used up
  EXPECT_EQ(LogCount("Interstitial ad is not ready yet."), 1);
  Frames(1);
  EXPECT_EQ(network->Last("load", AdFormat::Interstitial)->unit, "unit-i2");
  EXPECT_EQ(network->CallsOf("destroy").size(), destroys + 1);  // the old handle went
}

TEST_F(AdsTest, AFailedLoadIsRequestedAgainAfterABackOffThatDoublesToItsCap) {
  MakeController();
  // With 2 and 5 the waits are 2 s, then 4 s, then 5 s in place of 8 s, so both the doubling and
  // the cap are reached in three failures.
  ads->retryFirstSeconds = 2.0f;
  ads->retryMaxSeconds = 5.0f;
  StartUp();
  const size_t before = Loads(AdFormat::Rewarded);
  // Brackets the retry between 0.1 s before and 0.1 s after the expected moment: the load count
  // must still be n at the first check and n + 1 at the second.
  const auto fail_and_wait = [&](double seconds_expected) {
    ads->rewardedAd.reset();  // nothing shown meanwhile; the retry makes a fresh one
    ads->RequestRewardBasedVideo();
    const size_t n = Loads(AdFormat::Rewarded);
    network->Answer(LastLoad(AdFormat::Rewarded), AdEventKind::FailedToLoad);
    Frames(1);
    EXPECT_EQ(ads->pendingRetries(), 1);
    Seconds(seconds_expected - 0.1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), n) << seconds_expected;
    Seconds(0.2);
    EXPECT_EQ(Loads(AdFormat::Rewarded), n + 1) << seconds_expected;
  };
  fail_and_wait(2.0);
  network->Answer(LastLoad(AdFormat::Rewarded), AdEventKind::FailedToLoad);
  Frames(1);
  Seconds(3.9);
  // A retry that came too early would already be in this count, and the check for one more load
  // after it would fail.
  const size_t at_four = Loads(AdFormat::Rewarded);
  Seconds(0.2);
  EXPECT_EQ(Loads(AdFormat::Rewarded), at_four + 1);  // 4 s after the second failure
  network->Answer(LastLoad(AdFormat::Rewarded), AdEventKind::FailedToLoad);
  Frames(1);
  Seconds(4.9);
  const size_t at_cap = Loads(AdFormat::Rewarded);
  Seconds(0.2);
  EXPECT_EQ(Loads(AdFormat::Rewarded), at_cap + 1);  // capped at 5 s, not 8
  network->Answer(LastLoad(AdFormat::Rewarded), AdEventKind::Loaded);
  Frames(1);
  EXPECT_EQ(ads->pendingRetries(), 0);
  EXPECT_TRUE(ads->isRewaredVideo());
  EXPECT_GT(Loads(AdFormat::Rewarded), before);
}

TEST_F(AdsTest, NoFillForTheBannerRecoversByItself) {
  // RequestAll leaves the five loads open so that each can be answered as failed; StartUp would
  // have filled them.
  RequestAll();
  for (const auto& c : network->CallsOf("load")) network->Answer(c.ad, AdEventKind::FailedToLoad);
  Frames(1);
  EXPECT_FALSE(ads->bannerView->visible());
  EXPECT_EQ(ads->pendingRetries(), 5);
  Seconds(2.2);
  FillPendingLoads();
  Frames(1);
  EXPECT_TRUE(ads->bannerView->visible());
  EXPECT_FALSE(ads->bannerViewNative->visible());  // it was hidden: the retry keeps it hidden
  EXPECT_TRUE(ads->isRewaredVideo());
  EXPECT_EQ(ads->pendingRetries(), 0);
}

TEST_F(AdsTest, NativeBannerSwapsWithTheBannerAndBack) {
  MakeController();
  StartUp();
  ads->ShowBannerNative();
  EXPECT_TRUE(ads->bannerViewNative->visible());
  EXPECT_FALSE(ads->bannerView->visible());
  EXPECT_TRUE(ads->showNativeAdBG);
  EXPECT_FALSE(ads->showBannerAdBG);
  EXPECT_TRUE(ads->_CPBannerAd->activeSelf());  // the promotional banner takes the banner's place
  ads->HideBannerNative();
  EXPECT_FALSE(ads->bannerViewNative->visible());
  EXPECT_TRUE(ads->bannerView->visible());
  EXPECT_FALSE(ads->_CPBannerAd->activeSelf());
  EXPECT_FALSE(ads->_CPNativeAd->activeSelf());
}

// A position code with the top left corner expected for it; the corner is not compared when drawn
// is false.
struct BackgroundCase {
  int position;
  float left, top;
  bool drawn;
};

// Each drawn rectangle is the banner plus its paddings, 320 + 30 by 50 + 15. Centred positions
// shift left by half the side padding, 640 - 160 - 15 = 465, where a half width of 640.5 would
// give 465.5. Right and bottom edges subtract the full sum: 1281 - 350 = 931 and 720 - 65 = 655.
TEST(AdsBackground, PlacedByPositionWithIntegerHalfWidthAndPaddings) {
  // Screen 1281 x 720 (odd: the integer half is 640), banner 320 x 50, paddings 30 and 15.
  const BackgroundCase cases[] = {
      {0, 640 - 160 - 15, 0, true},
      {1, 640 - 160 - 15, 720 - 50 - 15, true},
      {2, 0, 0, true},
      {3, 1281 - 320 - 30, 0, true},
      {4, 0, 720 - 50 - 15, true},
      {5, 1281 - 350, 720 - 65, true},
      {6, 0, 0, false},
      {9, 0, 0, false},
  };
  for (const BackgroundCase& c : cases) {
    const auto r = AdsController::BackgroundRect(c.position, 320, 50, 30, 15, 1281, 720);
    ASSERT_EQ(r.has_value(), c.drawn) << c.position;
    if (!r) continue;
    EXPECT_FLOAT_EQ(r->x, c.left) << c.position;
    EXPECT_FLOAT_EQ(r->y, c.top) << c.position;
    EXPECT_FLOAT_EQ(r->width, 350) << c.position;
    EXPECT_FLOAT_EQ(r->height, 65) << c.position;
  }
}

}  // namespace
}  // namespace rk::testing
