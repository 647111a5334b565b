// The simulated network on its thread: its answers, its viewer, its determinism and its shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "adsdk_fixture.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"

namespace rk::testing {
namespace {

// Runs frames until `done` holds (at most `limit` frames); the frame count it took.
template <class F>
int RunUntil(AdSdkTest& t, F done, int limit = 2000) {
  // The condition is tested before each frame, so the result is the number of frames run, and 0 if
  // it already held. A result equal to the limit means that the wait gave up.
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    t.engine->Frame(1.0 / 60.0);
  }
  return limit;
}

class SimulatedNetworkTest : public AdSdkTest {};

TEST_F(SimulatedNetworkTest, InitialisesAndFillsWithinItsLatency) {
  SimulatedAdNetworkSettings s;
  s.initFrames = 30;
  s.minLatencyFrames = 12;
  s.maxLatencyFrames = 30;
  UseSimulated(s);
  bool ready = false;
  sdk->Initialize([&] { ready = true; });
  const int init_frames = RunUntil(*this, [&] { return ready; });
  EXPECT_EQ(init_frames, 31);  // called between frames, the call belongs to the next one
  InterstitialAd ad("unit");
  ad.Load({});
  const int load_frames = RunUntil(*this, [&] { return ad.CanShowAd(); });
  // The latency is set to 12 to 30 frames. The upper bound is 31 because a call made between
  // frames may cost one more, as it did for the initialisation.
  EXPECT_GE(load_frames, 12);
  EXPECT_LE(load_frames, 31);
}

TEST_F(SimulatedNetworkTest, NoFillFailsEveryLoadAndFillComesBack) {
  SimulatedAdNetwork& net = UseSimulated();
  net.SetFill(false);
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  std::string error;
  banner.OnBannerAdLoadFailed = [&](const AdError& e) { error = e.message; };
  banner.LoadAd({});
  RunUntil(*this, [&] { return !error.empty(); });
  // The loop above also ends at its frame limit, so this check is what proves that the failure
  // arrived.
  EXPECT_EQ(error, "No fill.");
  EXPECT_FALSE(banner.visible());
  net.SetFill(true);
  // A failed load does not spoil the banner: the same handle can ask again.
  banner.LoadAd({});
  RunUntil(*this, [&] { return banner.loaded(); });
  EXPECT_TRUE(banner.visible());
}

struct ViewerCase {
  const char* name;
  SimulatedAdNetwork::Viewer viewer;
  // How many times the reward callback must run for this viewer.
  int earned;
};

class ViewerTest : public SimulatedNetworkTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerTest, TheViewerDecidesWhatARewardedShowReports) {
  SimulatedAdNetworkSettings s;
  s.rewardedFrames = 60;
  SimulatedAdNetwork& net = UseSimulated(s);
  RewardedAd ad("unit");
  std::vector<std::string> order;
  ad.OnAdFullScreenContentClosed = [&] { order.push_back("closed"); };
  ad.Load({});
  RunUntil(*this, [&] { return ad.CanShowAd(); });
  // Set after the load and before Show, because it steers how the coming showing goes.
  net.Script(GetParam().viewer);
  int earned = 0;
  ad.Show([&](const Reward& r) {
    ++earned;
    order.push_back("earned");
    // The amount is the same on each call. A viewer who earns twice gives two calls of 10, not one
    // of 20.
    EXPECT_EQ(r.amount, 10.0);
  });
  RunUntil(*this, [&] { return !order.empty() && order.back() == "closed"; });
  // Five more frames give a late event the chance to arrive. A reward after the close would then
  // be last in the order and fail the check below.
  Frames(5);
  EXPECT_EQ(earned, GetParam().earned);
  EXPECT_EQ(order.back(), "closed");
  EXPECT_FALSE(sdk->fullScreenShowing());
}

INSTANTIATE_TEST_SUITE_P(Viewers, ViewerTest,
                         ::testing::Values(ViewerCase{"Watch", SimulatedAdNetwork::Viewer::Watch, 1},
                                           ViewerCase{"CloseEarly", SimulatedAdNetwork::Viewer::CloseEarly,
                                                      0},
                                           ViewerCase{"EarnTwice", SimulatedAdNetwork::Viewer::EarnTwice, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// One run of requests on a network with every disorder switched on: what arrived on which frame.
std::vector<std::string> Journal(SimulatedNetworkTest& t, uint64_t seed) {
  SimulatedAdNetworkSettings s;
  s.seed = seed;
  // The rates lie strictly between 0 and 1, so the outcomes depend on random draws, and the seed
  // has to fix those for two runs to agree.
  s.fillRate = 0.7;
  s.lateRate = 0.3;
  s.duplicateRate = 0.3;
  s.reorderRate = 0.5;
  s.failToShowRate = 0.2;
  s.closeEarlyRate = 0.3;
  s.rewardedFrames = 40;
  s.interstitialFrames = 30;
  t.UseSimulated(s);
  std::vector<std::string> journal;
  // Each entry starts with the frame number, so two runs with the same events on different frames
  // do not compare equal.
  const auto note = [&](const std::string& what) {
    journal.push_back(std::to_string(Time::frameCount) + " " + what);
  };
  t.sdk->Initialize([&] { note("init"); });
  for (int round = 0; round < 6; ++round) {
    // The ad lives for one round. Whatever is still on its way to it when the round ends is
    // dropped with the handle.
    RewardedAd ad("unit");
    ad.OnAdLoaded = [&] { note("loaded"); };
    ad.OnAdFailedToLoad = [&](const AdError&) { note("no fill"); };
    ad.OnAdFullScreenContentClosed = [&] { note("closed"); };
    ad.OnAdFullScreenContentFailed = [&](const AdError&) { note("failed to show"); };
    ad.Load({});
    t.Frames(40);
    // Called even if the load failed. Showing an ad that is not ready is reported as an event, so
    // such a round still adds an entry to the journal.
    ad.Show([&](const Reward&) { note("earned"); });
    t.Frames(80);
  }
  // Starts again with a new engine and no SDK. Without this the next run would install a second
  // network on an engine that has already been used.
  t.TearDown();
  t.SetUp();
  return journal;
}

TEST_F(SimulatedNetworkTest, TheSameRequestsGetTheSameAnswersOnTheSameFrames) {
  const std::vector<std::string> a = Journal(*this, 42);
  const std::vector<std::string> b = Journal(*this, 42);
  EXPECT_EQ(a, b);
  // Two empty journals would also be equal, so the run must have produced a fair number of
  // entries.
  EXPECT_GT(a.size(), 10u);
}

TEST_F(SimulatedNetworkTest, StopJoinsTheThreadPromptlyAndNothingArrivesAfter) {
  SimulatedAdNetwork& net = UseSimulated();
  InterstitialAd ad("unit");
  ad.Load({});
  EXPECT_TRUE(net.running());
  const auto start = std::chrono::steady_clock::now();
  net.Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  // A load is still unanswered at this point. Stop has to wake and join the thread without waiting
  // for that answer.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 100);
  EXPECT_FALSE(net.running());
  // Removes answers that were queued before the stop, so anything found later must have come after
  // it.
  sdk->dispatcher().Clear();
  Frames(40);
  EXPECT_FALSE(ad.CanShowAd());
  EXPECT_EQ(sdk->dispatcher().pending(), 0u);
}

}  // namespace
}  // namespace rk::testing
