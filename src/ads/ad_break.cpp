#include "ads/ad_break.h"

#include "ads/ads_controller.h"

namespace rk {
namespace {

// Switches the overlay off when the break ends, however it ends (finished, or stopped with its owner).
class OverlayOff {
 public:
  explicit OverlayOff(Ref<GameObject> overlay) : overlay_(std::move(overlay)) {}
  ~OverlayOff() {
    if (GameObject* o = overlay_.get()) o->SetActive(false);
  }
  OverlayOff(const OverlayOff&) = delete;
  OverlayOff& operator=(const OverlayOff&) = delete;

 private:
  Ref<GameObject> overlay_;
};

}  // namespace

Routine AdBreak(int slot) {
  AdsController* ads = AdsController::_instance;
  if (!ads || !ads->IsInternetAvailable()) co_return;
  Ref<AdsController> service(ads);
  const OverlayOff off(ads->_LoadingScreen);
  if (GameObject* o = ads->_LoadingScreen.get()) o->SetActive(true);
  co_await real_seconds(kAdBreakSeconds);
  if (AdsController* a = service.get()) {
    if (slot == 1)
      a->ShowInterstitial1();
    else
      a->ShowInterstitial2();
  }
  co_await real_seconds(kAdBreakSeconds);
}

}  // namespace rk
