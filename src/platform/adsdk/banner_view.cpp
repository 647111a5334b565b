/*
 * Turns a banner's requests into network calls and the network's events into listener calls. Being
 * asked to show and being loaded are separate flags, and whichever comes second sends the show
 * request and counts the impression: Show if the ad is already loaded, otherwise the Loaded branch
 * of OnEvent. Hiding is local, so the network is not told.
 */
#include "platform/adsdk/banner_view.h"

namespace rk {

BannerView::BannerView(std::string unit, AdSize size, AdPosition position)
    : AdClient(size == AdSize::MediumRectangle() ? AdFormat::MediumRectangle : AdFormat::Banner,
               std::move(unit)),
      size_(size),
      position_(position) {}

BannerView::~BannerView() {
  if (AdSdk* s = sdk()) s->network().Destroy(id());
}

void BannerView::LoadAd(const AdRequest&) {
  if (AdSdk* s = sdk()) s->network().Load(id(), format(), unit(), s->frame());
}

void BannerView::Show() {
  // Read before shown_ changes: afterwards a loaded view would already look visible and no show
  // would be sent.
  const bool was_visible = visible();
  shown_ = true;
  AdSdk* s = sdk();
  if (!s || was_visible || !loaded_) return;
  s->CountShown(format());
  s->network().Show(id(), 0, format(), s->frame());
}

void BannerView::Hide() { shown_ = false; }

void BannerView::SetPosition(AdPosition position) { position_ = position; }

void BannerView::OnEvent(const AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded: {
      const bool first = !loaded_;
      loaded_ = true;
      width_px_ = e.width > 0 ? e.width : size_.width;
      height_px_ = e.height > 0 ? e.height : size_.height;
      // A repeated Loaded refreshes the size and runs the listener again, but does not count
      // another impression.
      if (first && shown_) {
        if (AdSdk* s = sdk()) {
          s->CountShown(format());
          s->network().Show(id(), 0, format(), s->frame());
        }
      }
      if (OnBannerAdLoaded) OnBannerAdLoaded();
      break;
    }
    case AdEventKind::FailedToLoad:
      if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(e.error);
      break;
    case AdEventKind::Opening:
      if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
      break;
    case AdEventKind::Closed:
      if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed();
      break;
    case AdEventKind::Paid:
      if (OnAdPaid) OnAdPaid(e.value);
      break;
    default:
      break;
  }
}

}  // namespace rk
