/*
 * Carries a one-use ad from load to close as a small state machine. Load and ShowImpression check
 * the flags before asking the network, and OnEvent moves the flags on and calls the listeners. A
 * show refused here becomes a FailedToShow event sent through the dispatcher, so the caller hears
 * of it on a later drain, in the same way as a failure from the network.
 */
#include "platform/adsdk/full_screen_ad.h"

#include "platform/core/time.h"

namespace rk {

FullScreenAd::FullScreenAd(AdFormat format, std::string unit) : AdClient(format, std::move(unit)) {}

FullScreenAd::~FullScreenAd() {
  if (AdSdk* s = sdk()) s->network().Destroy(id());
}

void FullScreenAd::Load(const AdRequest&) {
  AdSdk* s = sdk();
  // loaded_ is not cleared once set, so a handle loads one ad; after a failed load, loading_ is
  // false again and Load may be retried.
  if (!s || loading_ || loaded_) return;
  loading_ = true;
  s->network().Load(id(), format(), unit(), s->frame());
}

void FullScreenAd::FailToShow(std::string message) {
  AdSdk* s = sdk();
  if (!s) return;
  AdEvent e;
  e.ad = id();
  e.impression = impression_;
  e.kind = AdEventKind::FailedToShow;
  e.error = {1, std::move(message)};
  e.due_frame = Time::frameCount + 1;  // the next drain
  s->dispatcher().Deliver(std::move(e));
}

void FullScreenAd::ShowImpression() {
  AdSdk* s = sdk();
  if (!s) return;
  // Taken before the checks, so that a refused show has its own number: OnEvent drops show events
  // whose impression is 0 or not the latest.
  impression_ = s->NextImpression();
  opened_ = closed_ = false;
  if (!CanShowAd()) return FailToShow("The ad has not loaded or was already shown.");
  if (s->fullScreenShowing()) return FailToShow("Another full-screen ad is showing.");
  used_ = true;
  s->network().Show(id(), impression_, format(), s->frame());
}

void FullScreenAd::OnEvent(const AdEvent& e) {
  // Events of a show belong to the latest impression, and only once it was shown (or failed to show);
  // each state change is reported once.
  const bool load_event = e.kind == AdEventKind::Loaded || e.kind == AdEventKind::FailedToLoad;
  if (!load_event && (e.impression == 0 || e.impression != impression_)) return;
  // A refused show may leave used_ false, so FailedToShow is let through without it.
  if (!load_event && e.kind != AdEventKind::FailedToShow && !used_) return;
  switch (e.kind) {
    case AdEventKind::Loaded:
      if (loaded_) return;  // a repeated answer to the same load
      loading_ = false;
      loaded_ = true;
      if (OnAdLoaded) OnAdLoaded();
      break;
    case AdEventKind::FailedToLoad:
      if (loaded_ || !loading_) return;
      loading_ = false;
      if (OnAdFailedToLoad) OnAdFailedToLoad(e.error);
      break;
    case AdEventKind::Opening:
      // An opening that arrives after the close, or after a failure (which also sets closed_), is
      // dropped, so the ad is not reported open again.
      if (opened_ || closed_) return;
      opened_ = true;
      if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
      break;
    case AdEventKind::Closed:
      if (closed_) return;
      closed_ = true;
      if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed();
      break;
    case AdEventKind::FailedToShow:
      if (opened_ || closed_) return;
      closed_ = true;
      if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(e.error);
      break;
    case AdEventKind::Paid:
      if (OnAdPaid) OnAdPaid(e.value);
      break;
    case AdEventKind::Earned:
      OnEarned(e);
      break;
    case AdEventKind::Initialized:
      break;
  }
}

void RewardedAd::Show(std::function<void(const Reward&)> on_earned) {
  on_earned_ = std::move(on_earned);
  ShowImpression();
}

void RewardedAd::OnEarned(const AdEvent& e) {
  // Nothing here filters repeats: two earned events for one impression run both listeners twice,
  // and the impression passed to the second lets its owner tell them apart.
  if (on_earned_) on_earned_(e.reward);
  if (OnUserEarnedReward) OnUserEarnedReward(e.reward, e.impression);
}

}  // namespace rk
