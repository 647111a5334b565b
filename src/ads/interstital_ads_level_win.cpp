/*
 * Runs one coroutine that locks the listed buttons, waits, awaits the ad break, unlocks and then
 * invokes the callbacks; enabling the panel and the registered CompletAdsWin both start it.
 */
#include "ads/interstital_ads_level_win.h"

#include "ads/ad_break.h"
#include "platform/core/registry.h"

namespace rk {

void InterstitalAdsLevelWin::OnEnable() { StartCoroutine(ShowcompleteAdsAfterLevelWin()); }

void InterstitalAdsLevelWin::CompletAdsWin() { StartCoroutine(ShowcompleteAdsAfterLevelWin()); }

void InterstitalAdsLevelWin::ButtonsIntreactableFalseorTrue(bool active) {
  // Unset or vanished buttons are skipped, so the list may have gaps.
  for (const Ref<Button>& b : btns)
    if (Button* button = b.get()) button->interactable = active;
}

Routine InterstitalAdsLevelWin::ShowcompleteAdsAfterLevelWin() {
  ButtonsIntreactableFalseorTrue(false);
  co_await real_seconds(waittime);
  co_await AdBreak(2);
  // Unlocking comes before the callbacks, so a callback that locks the buttons again is not
  // overridden.
  ButtonsIntreactableFalseorTrue(true);
  nativeadsload.Invoke();
}

RK_REGISTER(InterstitalAdsLevelWin) {
  r.op("ShowcompleteAdsAfterLevelWin", &InterstitalAdsLevelWin::ShowcompleteAdsAfterLevelWin);
  r.field("waittime", &InterstitalAdsLevelWin::waittime);
  r.field("btns", &InterstitalAdsLevelWin::btns);
  r.field("nativeadsload", &InterstitalAdsLevelWin::nativeadsload);
  r.op("CompletAdsWin", &InterstitalAdsLevelWin::CompletAdsWin);
  r.op("ButtonsIntreactableFalseorTrue", &InterstitalAdsLevelWin::ButtonsIntreactableFalseorTrue);
}

}  // namespace rk
