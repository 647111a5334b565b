// The rewarded flow: when it shows, what it pays, and to whom.
#include <gtest/gtest.h>

#include "ads/ad_break.h"
#include "ads_fixture.h"
#include "platform/core/scene_manager.h"

namespace rk::testing {
namespace {

// Owns reward callbacks the way a scene's button does.
class RewardOwner : public Component {
 public:
  int paid = 0;
  void Pay() { ++paid; }
};

// Starts each test with every placement loaded and one reward listener. The listener counts in two
// places: the owner's paid needs a living owner, while payments counts every call, so a call made
// after the owner is gone would still be noticed.
class RewardedTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    StartUp();
    Engine::BuildScope scope(*engine);
    owner = engine->CreateObject("RewardButton")->AddComponent<RewardOwner>();
    callbacks.AddListener([this] {
      if (owner) owner->Pay();
      ++payments;
    });
  }
  // Starts the flow and runs it to the show (3 s of real time); the show's impression.
  uint64_t WatchToShow(Component* by = nullptr) {
    // Without a given component the button itself owns the callbacks.
    ads->WatchVideoFunc(callbacks, by ? by : owner.get());
    // Just past the 3 s overlay. A result of 0 means that no rewarded ad was shown.
    Seconds(3.05);
    const auto shows = RewardedShows();
    return shows.empty() ? 0 : shows.back().impression;
  }
  std::vector<RecordingAdNetwork::Call> RewardedShows() const {
    std::vector<RecordingAdNetwork::Call> out;
    for (const auto& c : network->CallsOf("show"))
      if (c.format == AdFormat::Rewarded) out.push_back(c);
    return out;
  }
  uint64_t RewardedId() const { return ads->rewardedAd ? ads->rewardedAd->id() : 0; }

  Ref<RewardOwner> owner;
  CallbackList<> callbacks;
  int payments = 0;
};

TEST_F(RewardedTest, WithNoLoadedAdNothingShowsAndNothingIsPaid) {
  ads->rewardedAd.reset();
  ads->RequestRewardBasedVideo();  // loading, not loaded
  ads->WatchVideoFunc(callbacks, owner.get());
  Frames(1);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  EXPECT_FALSE(ads->rewardedFlowRunning());
  // Longer than the 3 s wait, so a show that was merely delayed would have appeared.
  Seconds(5);
  EXPECT_TRUE(RewardedShows().empty());
  EXPECT_EQ(payments, 0);
}

TEST_F(RewardedTest, TheOverlayShowsThreeSecondsThenTheAdAndTheEarnedEventPaysOnce) {
  ads->WatchVideoFunc(callbacks, owner.get());
  Frames(1);
  EXPECT_TRUE(ads->_LoadingScreen->activeSelf());
  EXPECT_EQ(loadingText->text, "Rewarded Video Loading Please Wait 3 Sec...");
  EXPECT_TRUE(ads->rewardedFlowRunning());
  // The checks stand at about 2.9 s and 3.1 s, on either side of the end of the 3 s wait.
  Seconds(2.9);
  EXPECT_TRUE(RewardedShows().empty());
  Seconds(0.2);
  ASSERT_EQ(RewardedShows().size(), 1u);
  const uint64_t imp = RewardedShows().back().impression;
  network->Answer(RewardedId(), AdEventKind::Opening, imp);
  Seconds(1.0);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  EXPECT_EQ(loadingText->text, "Advertisment Loading ......");
  EXPECT_TRUE(ads->rewardedFlowRunning());  // its ad is on screen
  // Switched on by hand so that the check below proves the events switch it off.
  ads->_RewardedLoading->SetActive(true);
  network->Answer(RewardedId(), AdEventKind::Earned, imp);
  network->Answer(RewardedId(), AdEventKind::Earned, imp);  // repeated by the network
  network->Answer(RewardedId(), AdEventKind::Closed, imp);
  Frames(1);
  EXPECT_EQ(payments, 1);
  EXPECT_EQ(owner->paid, 1);
  EXPECT_EQ(ads->rewardsPaid(), 1);
  EXPECT_FALSE(ads->_RewardedLoading->activeSelf());
  EXPECT_FALSE(ads->rewardedFlowRunning());
}

TEST_F(RewardedTest, AnEarlyCloseLeavesTheRewardUnpaidAndRequestsANewAd) {
  // Taken before the close, since the handle is replaced by the end and the comparison needs the
  // old id.
  const uint64_t old_id = RewardedId();
  const uint64_t imp = WatchToShow();
  network->Answer(old_id, AdEventKind::Opening, imp);
  Frames(1);
  ads->_RewardedLoading->SetActive(true);
  network->Answer(old_id, AdEventKind::Closed, imp);
  // One frame delivers the close and the next runs the request that it posted.
  Frames(2);
  EXPECT_EQ(payments, 0);
  EXPECT_FALSE(ads->_RewardedLoading->activeSelf());
  EXPECT_NE(RewardedId(), old_id);
  EXPECT_EQ(network->Last("load", AdFormat::Rewarded)->ad, RewardedId());
}

TEST_F(RewardedTest, AnAdThatFailedToShowIsRequestedAgainAndTheNextFlowShowsIt) {
  // The network refuses the show: that ad is spent, so a new one is requested and a later flow plays.
  const uint64_t old_id = RewardedId();
  const uint64_t imp = WatchToShow();
  ASSERT_NE(imp, 0u);
  network->Answer(old_id, AdEventKind::FailedToShow, imp);
  Frames(2);
  EXPECT_EQ(payments, 0);
  ASSERT_NE(RewardedId(), old_id);
  EXPECT_EQ(network->Last("load", AdFormat::Rewarded)->ad, RewardedId());
  Seconds(1.0);
  network->Answer(RewardedId(), AdEventKind::Loaded);
  Frames(1);
  ASSERT_TRUE(ads->isRewaredVideo());
  const uint64_t again = WatchToShow();
  network->Answer(RewardedId(), AdEventKind::Opening, again);
  network->Answer(RewardedId(), AdEventKind::Earned, again);
  Frames(1);
  EXPECT_EQ(payments, 1);

  // Refused because an interstitial is on screen: the rewarded ad was never used and stays loaded.
  ads->RequestRewardBasedVideo();
  network->Answer(RewardedId(), AdEventKind::Loaded);
  ads->ShowInterstitial1();
  // Copies of the recorded calls: the recording grows (and moves) with every later call.
  ASSERT_NE(network->Last("show", AdFormat::Interstitial), nullptr);
  const RecordingAdNetwork::Call shown = *network->Last("show", AdFormat::Interstitial);
  network->Answer(shown.ad, AdEventKind::Opening, shown.impression);
  // Delivers the opening, so the interstitial is on screen before the rewarded show is tried.
  Frames(1);
  const uint64_t kept = RewardedId();
  const size_t loads = Loads(AdFormat::Rewarded);
  ads->ShowRewaredVideo();
  Frames(3);
  EXPECT_EQ(RewardedId(), kept);
  EXPECT_EQ(Loads(AdFormat::Rewarded), loads);
  EXPECT_TRUE(ads->rewardedAd->CanShowAd());

  // A spent interstitial that failed to show is requested again too.
  network->Answer(shown.ad, AdEventKind::Closed, shown.impression);
  Frames(2);
  network->Answer(LastLoad(AdFormat::Interstitial), AdEventKind::Loaded);
  Frames(1);
  ads->ShowInterstitial1();
  ASSERT_NE(network->Last("show", AdFormat::Interstitial), nullptr);
  const RecordingAdNetwork::Call refused = *network->Last("show", AdFormat::Interstitial);
  // Last would return the earlier show if this one had not happened; a different impression proves
  // that it did.
  ASSERT_NE(refused.impression, shown.impression);
  const size_t interstitials = Loads(AdFormat::Interstitial);
  network->Answer(refused.ad, AdEventKind::FailedToShow, refused.impression);
  Frames(2);
  EXPECT_EQ(Loads(AdFormat::Interstitial), interstitials + 1);
  EXPECT_NE(ads->interstitial1->id(), refused.ad);
}

TEST_F(RewardedTest, ALaterAdNeverPaysAnEarlierShowsCallbacks) {
  const uint64_t first = WatchToShow();
  network->Answer(RewardedId(), AdEventKind::Opening, first);
  network->Answer(RewardedId(), AdEventKind::Closed, first);  // closed early
  Frames(2);
  FillPendingLoads();
  Frames(1);
  ASSERT_TRUE(ads->isRewaredVideo());
  // Another placement shows the next rewarded ad without callbacks of its own.
  ads->ShowWatchVideoAD("simulated");
  Seconds(3.05);
  const uint64_t second = RewardedShows().back().impression;
  ASSERT_NE(second, first);
  int hooks = 0;
  // Added after the second show, so the single count shows that this reward was delivered, while
  // payments stays 0 because the first show's callbacks were not kept.
  ads->OnUserEarnedRewardEvent.AddListener([&] { ++hooks; });
  network->Answer(RewardedId(), AdEventKind::Opening, second);
  network->Answer(RewardedId(), AdEventKind::Earned, second);
  Frames(1);
  EXPECT_EQ(payments, 0);
  EXPECT_EQ(hooks, 1);
}

TEST_F(RewardedTest, CallbacksWhoseOwnerOrSceneIsGoneAreNeverCalled) {
  // The owner destroyed mid-show.
  uint64_t imp = WatchToShow();
  network->Answer(RewardedId(), AdEventKind::Opening, imp);
  Frames(1);
  // Destroyed at once, with no frame in between, so the owner is already gone when the reward
  // arrives.
  engine->DestroyImmediate(&owner->gameObject());
  network->Answer(RewardedId(), AdEventKind::Earned, imp);
  Frames(1);
  EXPECT_EQ(payments, 0);

  // A scene change mid-show, with an owner that outlives it.
  network->Answer(RewardedId(), AdEventKind::Closed, imp);
  Frames(2);
  FillPendingLoads();
  Frames(1);
  Engine::BuildScope scope(*engine);
  GameObject* keeper = engine->CreateObject("Keeper");
  // The keeper survives the scene load, so only the scene change can be what stops the payment.
  // The listener would still count in payments although the button it pays is gone.
  engine->DontDestroyOnLoad(keeper);
  RewardOwner* lasting = keeper->AddComponent<RewardOwner>();
  SceneManager::Register(5, "Empty", [](Engine&) {});
  imp = WatchToShow(lasting);
  network->Answer(RewardedId(), AdEventKind::Opening, imp);
  ASSERT_TRUE(engine->LoadSceneNow(5));
  network->Answer(RewardedId(), AdEventKind::Earned, imp);
  Frames(1);
  EXPECT_EQ(payments, 0);
}

TEST_F(RewardedTest, ShowWatchVideoAdSwitchesItsOverlayOffWhenNothingShows) {
  // For this name nothing is shown, and the overlay goes off once the 3 s are over.
  ads->ShowWatchVideoAD("another network");
  Frames(1);
  EXPECT_TRUE(ads->_RewardedLoading->activeSelf());
  Seconds(3.1);
  EXPECT_FALSE(ads->_RewardedLoading->activeSelf());
  EXPECT_TRUE(RewardedShows().empty());
  ads->ShowWatchVideoAD("simulated");  // the primary network: shown, the events switch it off
  Seconds(3.1);
  // No event has been answered for this show yet, so the overlay stays on.
  EXPECT_TRUE(ads->_RewardedLoading->activeSelf());
  EXPECT_EQ(RewardedShows().size(), 1u);
}

// A panel that runs an ad break in a routine of its own.
class BreakOwner : public Component {
 public:
  bool done = false;
  void Run() { StartCoroutine(Break()); }
  // The flag is set only after the awaited break has run to its end, so a break cut short leaves
  // it false.
  Routine Break() {
    co_await AdBreak(2);
    done = true;
  }
};

TEST_F(AdsTest, TheAdBreakEndsWithItsOwnerAndTakesTheOverlayAlong) {
  StartUp();
  BreakOwner* panel = nullptr;
  {
    Engine::BuildScope scope(*engine);
    panel = engine->CreateObject("Panel")->AddComponent<BreakOwner>();
  }
  Frames(1);
  panel->Run();
  // Checked without a frame: the routine runs up to its first wait inside Run.
  EXPECT_TRUE(ads->_LoadingScreen->activeSelf());
  Seconds(2.05);
  // The break of 2 waits about 2 s before its interstitial shows; the overlay goes and the routine
  // resumes within the next 2 s.
  EXPECT_EQ(network->Last("show", AdFormat::Interstitial)->format, AdFormat::Interstitial);
  Seconds(2.0);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  EXPECT_TRUE(panel->done);

  // Reset for the second round, so that true could only come from this run.
  panel->done = false;
  panel->Run();
  Seconds(1.0);
  ASSERT_TRUE(ads->_LoadingScreen->activeSelf());
  panel->gameObject().SetActive(false);  // the scene leaves mid-break
  // No frame has run since the owner was switched off, so the overlay goes with the switch itself
  // and not at a later step.
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
  // With the second already spent this exceeds the 4.05 s of the first round, so a routine still
  // alive would have set the flag.
  Seconds(4.0);
  EXPECT_FALSE(panel->done);
}

TEST_F(AdsTest, TheAdBreakIsSkippedOffline) {
  StartUp();
  Device::SetOnlineOverride(false);
  BreakOwner* panel = nullptr;
  {
    Engine::BuildScope scope(*engine);
    panel = engine->CreateObject("Panel")->AddComponent<BreakOwner>();
  }
  Frames(1);
  // Offline the awaited break ends without waiting for a frame, so the flag is already true when
  // Run returns.
  panel->Run();
  EXPECT_TRUE(panel->done);
  EXPECT_FALSE(ads->_LoadingScreen->activeSelf());
}

}  // namespace
}  // namespace rk::testing
