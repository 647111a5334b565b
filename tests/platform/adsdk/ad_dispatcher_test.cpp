/*
 * Delivers hand-made ad events and drains them at chosen frame numbers, checking when each comes
 * out and in what order. No engine or network takes part: the frame given to Drain is the only
 * clock. Deliver may run on other threads while the test's own thread drains, and each Drain
 * replaces what the vector held before.
 */
#include "platform/adsdk/ad_dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace rk {
namespace {

AdEvent Ev(uint64_t ad, AdEventKind kind, uint64_t due, uint64_t impression = 0) {
  AdEvent e;
  e.ad = ad;
  e.kind = kind;
  e.due_frame = due;
  e.impression = impression;
  return e;
}

TEST(AdDispatcher, HandsOverOnTheDueFrameInDueThenDeliveryOrder) {
  AdDispatcher d;
  d.Deliver(Ev(1, AdEventKind::Loaded, 12));
  d.Deliver(Ev(2, AdEventKind::Loaded, 10));
  d.Deliver(Ev(3, AdEventKind::Loaded, 10));
  std::vector<AdEvent> out;
  d.Drain(9, out);
  EXPECT_TRUE(out.empty());
  d.Drain(10, out);
  // Ads 2 and 3 share frame 10 and keep their delivery order. Ad 1 was delivered first but waits
  // for frame 12.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].ad, 2u);
  EXPECT_EQ(out[1].ad, 3u);
  d.Drain(11, out);
  EXPECT_TRUE(out.empty());
  d.Drain(13, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].ad, 1u);
  EXPECT_EQ(d.lateEvents(), 1u);  // due on 12, handed over on 13
  EXPECT_EQ(d.pending(), 0u);
}

TEST(AdDispatcher, AClosedImpressionDropsItsLaterEventsButNotItsClose) {
  AdDispatcher d;
  d.Deliver(Ev(1, AdEventKind::Earned, 30, 7));
  d.Deliver(Ev(1, AdEventKind::Paid, 5, 7));
  // Closing impression 7 at frame 10 drops its reward due on 30, but keeps its payment due on 5,
  // before the close.
  d.CloseImpression(7, 10);
  d.Deliver(Ev(1, AdEventKind::Closed, 11, 7));
  d.Deliver(Ev(2, AdEventKind::Earned, 30, 8));  // another impression keeps its reward
  std::vector<AdEvent> out;
  d.Drain(40, out);
  std::vector<AdEventKind> kinds;
  for (const AdEvent& e : out) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<AdEventKind>{AdEventKind::Paid, AdEventKind::Closed, AdEventKind::Earned}));
  EXPECT_EQ(out.back().impression, 8u);
}

TEST(AdDispatcher, TakesEventsFromSeveralThreads) {
  AdDispatcher d;
  constexpr int kPerThread = 500;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&d, t] {
      for (int i = 0; i < kPerThread; ++i)
        d.Deliver(Ev(static_cast<uint64_t>(t + 1), AdEventKind::Paid, 1 + i % 7));
    });
  std::vector<AdEvent> out;
  size_t seen = 0;
  // Due frames run from 1 to 7, so from frame 7 on a drain takes whatever has arrived.
  for (uint64_t f = 1; f < 200; ++f) {  // drains while the threads deliver
    d.Drain(f, out);
    seen += out.size();
  }
  // After the join nothing more can arrive, so one last drain must bring the total to 4 * 500 =
  // 2000.
  threads.clear();  // joins
  d.Drain(1000, out);
  seen += out.size();
  EXPECT_EQ(seen, 4u * kPerThread);
}

}  // namespace
}  // namespace rk
