#pragma once
// A banner view: a standard banner or a medium rectangle at one of the seven screen positions. Load it,
// then show and hide it; a view that has not loaded shows once it loads. Listeners run on the game loop.
#include <functional>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/ad_types.h"

namespace rk {

class BannerView : public AdClient {
 public:
  BannerView(std::string unit, AdSize size, AdPosition position);
  ~BannerView() override;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  // Pixels of the loaded view (0 before it loaded).
  float GetHeightInPixels() const { return static_cast<float>(height_px_); }
  float GetWidthInPixels() const { return static_cast<float>(width_px_); }

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  // Asked to show (it is visible once loaded too).
  bool shown() const { return shown_; }
  // Shown and loaded: what the overlay draws.
  bool visible() const override { return shown_ && loaded_; }

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdFullScreenContentOpened;  // the player opened the ad's page
  std::function<void()> OnAdFullScreenContentClosed;  // and came back
  std::function<void(const AdValue&)> OnAdPaid;

 protected:
  void OnEvent(const AdEvent& e) override;

 private:
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool shown_ = true;  // a new view shows as soon as it loads
  int width_px_ = 0, height_px_ = 0;
};

}  // namespace rk
