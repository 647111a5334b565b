#pragma once
// Full-screen ads: an interstitial, or a rewarded ad that pays when watched to the end. Load, then show
// once; a shown ad is used up (load a new one for the next show). Showing an ad that has not loaded, or
// while another full-screen ad is on screen, is a failed-to-show event, never an exception. Listeners run
// on the game loop.
#include <functional>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/ad_types.h"

namespace rk {

class FullScreenAd : public AdClient {
 public:
  ~FullScreenAd() override;

  void Load(const AdRequest& request);
  // Loaded and not yet shown.
  bool CanShowAd() const { return loaded_ && !used_; }
  bool loading() const { return loading_; }
  // The impression of the last show (0 before the first).
  uint64_t impression() const { return impression_; }
  // This impression was shown and has not closed: its opening may put it on screen.
  bool ShowsImpression(uint64_t impression) const override {
    return used_ && impression != 0 && impression == impression_ && !closed_;
  }

  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;

 protected:
  FullScreenAd(AdFormat format, std::string unit);
  void ShowImpression();
  void OnEvent(const AdEvent& e) override;
  virtual void OnEarned(const AdEvent&) {}

 private:
  void FailToShow(std::string message);
  bool loading_ = false;
  bool loaded_ = false;
  bool used_ = false;
  bool opened_ = false, closed_ = false;  // of the current impression
  uint64_t impression_ = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string unit) : FullScreenAd(AdFormat::Interstitial, std::move(unit)) {}
  void Show() { ShowImpression(); }
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string unit) : FullScreenAd(AdFormat::Rewarded, std::move(unit)) {}
  // `on_earned` runs for every earned event the network reports for this show (the network may repeat
  // one: guard the payment where it matters).
  void Show(std::function<void(const Reward&)> on_earned);
  // The impression each earned event belongs to is passed along.
  std::function<void(const Reward&, uint64_t impression)> OnUserEarnedReward;

 protected:
  void OnEarned(const AdEvent& e) override;

 private:
  std::function<void(const Reward&)> on_earned_;
};

}  // namespace rk
