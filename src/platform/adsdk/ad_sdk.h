#pragma once
// The advertising SDK as the game sees it: initialisation, the ad handles (banner_view.h,
// full_screen_ad.h), and the dispatcher that hands the network's events to the game loop. The SDK is an
// engine system: at the top of every frame's input phase, before any game code, it drains the events due
// on that frame and calls the handles' listeners on the game loop. No call into the SDK blocks on the
// network, and no SDK failure throws: a failure is an event (failed to load, failed to show).
//
// While a full-screen ad is on screen the SDK marks it modal (fullScreenShowing()); the overlay view
// (ad_overlay.h) covers the screen and takes all input until the ad closes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/ad_dispatcher.h"
#include "platform/adsdk/ad_network.h"
#include "platform/core/engine_system.h"

namespace rk {

class Engine;
class AdClient;

class AdSdk : public EngineSystem {
 public:
  AdSdk(Engine& engine, std::unique_ptr<AdNetwork> network);
  ~AdSdk() override;
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // The installed SDK (the last one constructed and not yet destroyed), or null.
  static AdSdk* current();

  // Starts the SDK; `on_complete` runs on the game loop when the network reports it ready. A second call
  // adds another listener and asks nothing of the network.
  void Initialize(std::function<void()> on_complete);
  bool initialized() const { return initialized_; }

  void BeginFrame() override;
  // Lockstep: before draining, wait (a few milliseconds at most) for the network to have answered every
  // call so far, so each answer lands exactly on its due frame however the thread was scheduled. For hosts
  // on simulated time (headless runs, replays), whose frames are not a player's; the desktop game never
  // waits on the network.
  void SetLockstep(bool lockstep) { lockstep_ = lockstep; }
  bool lockstep() const { return lockstep_; }

  // The full-screen ad on screen, if any.
  bool fullScreenShowing() const { return showing_.ad != 0; }
  AdFormat fullScreenFormat() const { return showing_.format; }
  uint64_t fullScreenImpression() const { return showing_.impression; }
  // Seconds of real time the full-screen ad has been on screen.
  float fullScreenSeconds() const;
  // The player closed the full-screen ad on the overlay (an early close of a rewarded ad earns nothing).
  void CloseFullScreen();

  // Impressions opened so far, per format (banner views count each time they are shown).
  int shownCount(AdFormat format) const { return shown_[static_cast<size_t>(format)]; }
  // Banner views of that format visible now.
  int visibleBanners(AdFormat format) const;

  AdNetwork& network() { return *network_; }
  AdDispatcher& dispatcher() { return dispatcher_; }
  // The frame a call made now belongs to.
  uint64_t frame() const;

  // For the handles.
  uint64_t Register(AdClient* client);
  void Unregister(uint64_t id);
  uint64_t NextImpression() { return next_impression_++; }
  void CountShown(AdFormat format) { ++shown_[static_cast<size_t>(format)]; }
  void ForEachClient(const std::function<void(const AdClient&)>& fn) const;

 private:
  void Route(const AdEvent& e);
  struct Showing {
    uint64_t ad = 0;
    uint64_t impression = 0;
    AdFormat format = AdFormat::Interstitial;
    float opened_at = 0.0f;  // real time
  };
  Engine& engine_;
  std::unique_ptr<AdNetwork> network_;
  AdDispatcher dispatcher_;
  std::vector<AdEvent> drained_;
  std::unordered_map<uint64_t, AdClient*> clients_;
  std::vector<std::function<void()>> init_listeners_;
  bool initialize_asked_ = false;
  bool lockstep_ = false;
  bool initialized_ = false;
  uint64_t next_id_ = 1;
  uint64_t next_impression_ = 1;
  Showing showing_;
  std::array<int, 4> shown_{};
  AdSdk* previous_ = nullptr;
};

// The base of the ad handles: an id the network's events are routed by, registered with the current SDK
// for the handle's lifetime. A handle made while no SDK is installed does nothing.
class AdClient {
 public:
  virtual ~AdClient();
  AdClient(const AdClient&) = delete;
  AdClient& operator=(const AdClient&) = delete;

  uint64_t id() const { return id_; }
  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }
  // Banner views: on screen now.
  virtual bool visible() const { return false; }
  // Full-screen ads: this impression is being shown (an opening for any other is a stray).
  virtual bool ShowsImpression(uint64_t) const { return false; }

 protected:
  AdClient(AdFormat format, std::string unit);
  AdSdk* sdk() const;
  virtual void OnEvent(const AdEvent& e) = 0;
  friend class AdSdk;

 private:
  AdFormat format_;
  std::string unit_;
  uint64_t id_ = 0;
  AdSdk* sdk_ = nullptr;
};

}  // namespace rk
