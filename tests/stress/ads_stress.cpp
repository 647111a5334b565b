// The ad service under a hostile network: the simulated network with every disorder switched on, and
// several threads delivering random, repeated and late events for real and made-up ads and shows, across
// pauses, scene loads and shutdown. Checks: every reward callback runs at most once, and only for its own
// show; the rewards paid never exceed the distinct shows that earned; nothing is paid after teardown; the
// network's thread joins within 100 ms of quit. Run under ThreadSanitizer it must report nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "ads/ads_controller.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/device.h"

namespace rk {
namespace {

constexpr int kFrames = 3000;
// Rewarded flows the run must have seen. The network answers in real time, so a loaded machine sees fewer
// flows in the same frames: the run goes on (up to kMaxFrames) until it has seen them.
constexpr size_t kMinFlows = 4;
constexpr int kMaxFrames = 20 * kFrames;
constexpr int kInjectors = 3;

// Delivers random events straight into the SDK's dispatcher until told to stop.
void Inject(AdDispatcher& dispatcher, std::atomic<bool>& stop, std::atomic<uint64_t>& frame, uint64_t seed) {
  std::mt19937_64 rng(seed);
  const AdEventKind kinds[] = {AdEventKind::Loaded,      AdEventKind::FailedToLoad, AdEventKind::Opening,
                               AdEventKind::Closed,      AdEventKind::Paid,         AdEventKind::Earned,
                               AdEventKind::FailedToShow};
  while (!stop.load()) {
    AdEvent e;
    e.ad = std::uniform_int_distribution<uint64_t>(1, 40)(rng);
    e.impression = std::uniform_int_distribution<uint64_t>(0, 40)(rng);
    e.kind = kinds[std::uniform_int_distribution<int>(0, 6)(rng)];
    e.error = {1, "injected"};
    e.due_frame = frame.load() + std::uniform_int_distribution<uint64_t>(0, 90)(rng);
    dispatcher.Deliver(e);
    if (rng() % 3 == 0) dispatcher.Deliver(e);  // repeated
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

TEST(AdsStress, HostileEventsPayEachShowAtMostOnceAndNothingAfterTeardown) {
  log::set_quiet(true);
  Debug::enabled = false;
  Device::Reset();
  Device::SetOnlineOverride(true);
  Time::timeScale = 1.0f;

  auto engine = std::make_unique<Engine>();
  SimulatedAdNetworkSettings s;
  s.seed = 11;
  s.fillRate = 0.8;
  s.initFrames = 5;
  s.minLatencyFrames = 1;
  s.maxLatencyFrames = 8;
  s.lateRate = 0.3;
  s.duplicateRate = 0.4;
  s.reorderRate = 0.4;
  s.failToShowRate = 0.1;
  s.closeEarlyRate = 0.3;
  s.rewardedFrames = 20;
  s.interstitialFrames = 15;
  s.closeEarlyFrames = 8;
  auto network = std::make_unique<SimulatedAdNetwork>(s);
  SimulatedAdNetwork* net = network.get();
  auto sdk = std::make_unique<AdSdk>(*engine, std::move(network));
  engine->AddSystem(sdk.get());
  SceneManager::Register(1, "StressA", [](Engine&) {});
  SceneManager::Register(2, "StressB", [](Engine&) {});

  AdsController* ads = nullptr;
  {
    Engine::BuildScope scope(*engine);
    ads = engine->CreateObject("AdsController")->AddComponent<AdsController>();
    ads->retryFirstSeconds = 0.1f;
    ads->retryMaxSeconds = 0.4f;
  }

  std::atomic<bool> stop{false};
  std::atomic<uint64_t> frame{0};
  std::vector<std::thread> injectors;
  for (int i = 0; i < kInjectors; ++i)
    injectors.emplace_back(Inject, std::ref(sdk->dispatcher()), std::ref(stop), std::ref(frame), 100 + i);

  // One counter per handed-over reward: each may run at most once.
  std::vector<std::shared_ptr<int>> payments;
  std::mt19937 rng(5);
  for (int f = 0; f < kFrames || (payments.size() < kMinFlows && f < kMaxFrames); ++f) {
    frame.store(Time::frameCount);
    engine->Frame(1.0 / 60.0);
    // Frames a little apart, so the network's thread runs alongside (no lockstep: its answers land when
    // they arrive, late or not).
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (f % 37 == 0) Time::timeScale = Time::timeScale == 0.0f ? 1.0f : 0.0f;  // pause and resume
    if (f % 400 == 399) engine->LoadSceneNow(1 + (f / 400) % 2);
    if (f % 23 == 0 && ads->isRewaredVideo() && !ads->rewardedFlowRunning()) {
      auto count = std::make_shared<int>(0);
      payments.push_back(count);
      CallbackList<> reward;
      reward.AddListener([count] { ++*count; });
      ads->WatchVideoFunc(reward);
    }
    if (f % 41 == 0) ads->ShowInterstitial1();
    if (f % 53 == 0) ads->ShowBannerNative();
    if (f % 59 == 0) ads->HideBannerNative();
  }
  Time::timeScale = 1.0f;

  int paid = 0;
  for (const auto& p : payments) {
    EXPECT_LE(*p, 1);
    paid += *p;
  }
  EXPECT_GE(payments.size(), kMinFlows);
  EXPECT_LE(paid, ads->rewardsPaid());
  EXPECT_LE(ads->rewardsPaid(), static_cast<int>(payments.size()));  // only the flow's own shows earn

  // Teardown while the injectors still deliver: the scene's objects go, the SDK drains what is left, and
  // nothing more is paid.
  const int paid_before = paid;
  engine->RemoveSystem(sdk.get());
  engine.reset();
  for (int i = 0; i < 100; ++i) {
    ++Time::frameCount;
    sdk->BeginFrame();
  }
  stop.store(true);
  for (auto& t : injectors) t.join();
  int paid_after = 0;
  for (const auto& p : payments) paid_after += *p;
  EXPECT_EQ(paid_after, paid_before);
  // Quit: the network's thread joins at once.
  EXPECT_TRUE(net->running());
  const auto quit = std::chrono::steady_clock::now();
  sdk.reset();
  const auto joined = std::chrono::steady_clock::now();
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(joined - quit).count(), 100);
  EXPECT_EQ(AdsController::_instance, nullptr);
  Device::Reset();
}

}  // namespace
}  // namespace rk
