#pragma once
// The hand-over from the ad network's thread to the game loop. The network delivers events from any
// thread; the game loop drains, once a frame, every event due on or before that frame, ordered by due frame
// and then by the order the network produced them, so a run with the same requests sees the same events
// on the same frames whatever the thread's timing. An event that arrives after its due frame is handed
// over on the next drain and counted as late.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/adsdk/ad_network.h"

namespace rk {

class AdDispatcher : public AdEventSink {
 public:
  void Deliver(AdEvent event) override;

  // Game loop: moves the events due by `frame` into `out` (cleared first), in delivery order. Events of an
  // impression closed by the player (CloseImpression) that are due after its close are dropped, except
  // further Closed events.
  void Drain(uint64_t frame, std::vector<AdEvent>& out);
  // Game loop: the player closed this impression on `frame`; its queued and future events due after that
  // frame no longer arrive (an early close earns nothing).
  void CloseImpression(uint64_t impression, uint64_t frame);
  // Drops everything queued (shutdown).
  void Clear();

  size_t pending() const;
  uint64_t lateEvents() const;

 private:
  bool Cancelled(const AdEvent& e) const;
  mutable std::mutex mutex_;
  std::vector<AdEvent> queue_;
  uint64_t next_sequence_ = 1;
  uint64_t late_ = 0;
  struct ClosedImpression {
    uint64_t impression;
    uint64_t frame;
  };
  std::vector<ClosedImpression> closed_;  // game loop only
};

}  // namespace rk
