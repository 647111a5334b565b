#pragma once
// The back end behind the SDK: what the game-side SDK asks of an ad network, and where the network puts
// its answers. Every call of AdNetwork comes from the game loop and returns at once; the network answers
// through the sink, from any thread, each answer stamped with the frame on which it is due.
#include <cstdint>
#include <string>

#include "platform/adsdk/ad_types.h"

namespace rk {

class AdEventSink {
 public:
  virtual ~AdEventSink() = default;
  // Thread-safe. The event is handed to the game loop on its due frame (or the first frame after).
  virtual void Deliver(AdEvent event) = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Answers go to `sink` from now until Stop.
  virtual void Attach(AdEventSink* sink) = 0;
  // `frame` is the game-loop frame of the call; answers are due a number of frames after it.
  virtual void Initialize(uint64_t frame) = 0;
  virtual void Load(uint64_t ad, AdFormat format, const std::string& unit, uint64_t frame) = 0;
  // Full-screen ads: the show of one impression. Banner views: the view became visible.
  virtual void Show(uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame) = 0;
  // The player closed the full-screen ad on the overlay.
  virtual void Close(uint64_t ad, uint64_t impression, uint64_t frame) = 0;
  virtual void Destroy(uint64_t ad) = 0;
  // No answer is delivered after Stop returns; a threaded network has joined its thread.
  virtual void Stop() = 0;
  // Waits at most `timeout_ms` until every call made so far has been answered (delivered to the sink);
  // true when it was. Only hosts that run on simulated time use it (see AdSdk::SetLockstep).
  virtual bool AwaitAnswers(int timeout_ms) { return timeout_ms >= 0; }
};

}  // namespace rk
