// The handles on the recording network: what they ask of it and what reaches their listeners, when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk_fixture.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"

namespace rk::testing {
namespace {

// Two calls to Initialize share a single request to the network, and its one answer runs both
// callbacks.
TEST_F(AdSdkTest, InitializationCompletesOnTheGameLoopOnceTheNetworkSaysSo) {
  RecordingAdNetwork& net = UseRecording();
  int completed = 0;
  sdk->Initialize([&] { ++completed; });
  sdk->Initialize([&] { ++completed; });
  EXPECT_EQ(net.CallsOf("initialize").size(), 1u);
  AdEvent e;
  e.kind = AdEventKind::Initialized;
  net.Emit(e);
  EXPECT_EQ(completed, 0);  // nothing runs off the game loop
  Frames(1);
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(sdk->initialized());
}

TEST_F(AdSdkTest, BannerShowsWhenLoadedAndReportsItsSize) {
  RecordingAdNetwork& net = UseRecording();
  BannerView banner("unit-banner", AdSize::Banner(), AdPosition::Top);
  std::vector<std::string> seen;
  banner.OnBannerAdLoaded = [&] { seen.push_back("loaded"); };
  banner.OnAdPaid = [&](const AdValue& v) { seen.push_back("paid " + std::to_string(v.value)); };
  banner.LoadAd({});
  ASSERT_EQ(net.CallsOf("load").size(), 1u);
  EXPECT_EQ(net.CallsOf("load")[0].unit, "unit-banner");
  EXPECT_FALSE(banner.visible());
  // The answer only queues an event. The banner turns visible when the next frame hands that event
  // over, without a call to Show.
  net.Answer(banner.id(), AdEventKind::Loaded);
  Frames(1);
  EXPECT_TRUE(banner.visible());
  EXPECT_EQ(banner.GetHeightInPixels(), 50.0f);
  EXPECT_EQ(banner.GetWidthInPixels(), 320.0f);
  EXPECT_EQ(sdk->visibleBanners(AdFormat::Banner), 1);
  EXPECT_EQ(net.CallsOf("show").size(), 1u);
  banner.Hide();
  EXPECT_FALSE(banner.visible());
  banner.Show();
  // The showing that followed the load counts as one and the Show after Hide as another, which
  // makes 2.
  EXPECT_EQ(sdk->shownCount(AdFormat::Banner), 2);
  net.Answer(banner.id(), AdEventKind::Paid);
  Frames(1);
  // The test sets no amount itself: the 1500 comes with the recording network's own Paid answer.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "paid 1500"}));
}

TEST_F(AdSdkTest, EventsOfADestroyedHandleAreDropped) {
  RecordingAdNetwork& net = UseRecording();
  bool called = false;
  // The id is copied out of the block because the late answer is sent after the ad is gone.
  uint64_t id = 0;
  {
    InterstitialAd ad("unit-i");
    ad.OnAdLoaded = [&] { called = true; };
    ad.Load({});
    id = ad.id();
  }
  // The handle's destructor tells the network to destroy the ad, once. An answer already on its
  // way can still arrive, and must then find no listener to call.
  EXPECT_EQ(net.CallsOf("destroy").size(), 1u);
  net.Answer(id, AdEventKind::Loaded);
  Frames(2);
  EXPECT_FALSE(called);
}

TEST_F(AdSdkTest, ShowingWhatIsNotReadyIsAFailedToShowEventNeverAThrow) {
  RecordingAdNetwork& net = UseRecording();
  InterstitialAd ad("unit-i");
  std::string failure;
  ad.OnAdFullScreenContentFailed = [&](const AdError& e) { failure = e.message; };
  EXPECT_NO_THROW(ad.Show());
  EXPECT_TRUE(failure.empty());  // reported on the game loop, next frame
  Frames(1);
  EXPECT_FALSE(failure.empty());
  // The refusal is settled before the network is asked, so no show request is recorded.
  EXPECT_TRUE(net.CallsOf("show").empty());
}

TEST_F(AdSdkTest, AFullScreenAdIsModalFromOpeningToCloseAndReportsEachChangeOnce) {
  RecordingAdNetwork& net = UseRecording();
  RewardedAd ad("unit-r");
  std::vector<std::string> seen;
  ad.OnAdFullScreenContentOpened = [&] { seen.push_back("opened"); };
  ad.OnAdFullScreenContentClosed = [&] { seen.push_back("closed"); };
  ad.Load({});
  net.Answer(ad.id(), AdEventKind::Loaded);
  net.Answer(ad.id(), AdEventKind::Loaded);  // a repeated answer
  Frames(1);
  ASSERT_TRUE(ad.CanShowAd());
  int earned = 0;
  ad.Show([&](const Reward& r) { earned += static_cast<int>(r.amount); });
  // Show uses up the loaded ad at once, before the network has said that it opened.
  EXPECT_FALSE(ad.CanShowAd());
  // Read after Show, since the answers that follow must carry the number of this showing.
  const uint64_t imp = ad.impression();
  net.Answer(ad.id(), AdEventKind::Opening, imp);
  net.Answer(ad.id(), AdEventKind::Opening, imp);
  Frames(1);
  EXPECT_TRUE(sdk->fullScreenShowing());
  // Two Opening answers count as one showing.
  EXPECT_EQ(sdk->shownCount(AdFormat::Rewarded), 1);
  net.Answer(ad.id(), AdEventKind::Earned, imp);
  net.Answer(ad.id(), AdEventKind::Earned, imp);  // the SDK passes repeats on: payment is guarded above it
  net.Answer(ad.id(), AdEventKind::Closed, imp);
  net.Answer(ad.id(), AdEventKind::Closed, imp);
  Frames(1);
  EXPECT_FALSE(sdk->fullScreenShowing());
  // Both Earned answers reach the listener with 10 each, which gives 20. The repeated Opening and
  // Closed answers are reported once each.
  EXPECT_EQ(earned, 20);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(AdSdkTest, ThePlayersCloseCancelsTheRewardStillToCome) {
  RecordingAdNetwork& net = UseRecording();
  RewardedAd ad("unit-r");
  ad.Load({});
  net.Answer(ad.id(), AdEventKind::Loaded);
  Frames(1);
  int earned = 0;
  ad.Show([&](const Reward&) { ++earned; });
  const uint64_t imp = ad.impression();
  net.Answer(ad.id(), AdEventKind::Opening, imp);
  Frames(1);
  AdEvent reward;
  reward.ad = ad.id();
  reward.impression = imp;
  reward.kind = AdEventKind::Earned;
  // Due 20 frames ahead, so the reward is already queued but not handed over when the player
  // closes the ad.
  reward.due_frame = Time::frameCount + 20;
  net.Emit(reward);
  sdk->CloseFullScreen();
  EXPECT_EQ(net.CallsOf("close").size(), 1u);
  net.Answer(ad.id(), AdEventKind::Closed, imp);
  // Thirty frames go well past the reward's due frame, so a count of 0 means that it was dropped
  // and not merely late.
  Frames(30);
  EXPECT_EQ(earned, 0);
  EXPECT_FALSE(sdk->fullScreenShowing());
}

TEST_F(AdSdkTest, HandlesOutliveTheSdkSafely) {
  UseRecording();
  auto ad = std::make_unique<InterstitialAd>("unit-i");
  // The engine was given a bare pointer to the SDK, so the SDK is taken out of it before it is
  // destroyed.
  engine->RemoveSystem(sdk.get());
  sdk.reset();
  // The handle now has no SDK behind it. Load, Show and its destructor must all cope with that.
  EXPECT_NO_THROW(ad->Load({}));
  EXPECT_NO_THROW(ad->Show());
  ad.reset();
}

}  // namespace
}  // namespace rk::testing
