#pragma once
// InterstitalAdsLevelWin: on a level-end panel. Each time the panel opens its buttons are locked for
// `waittime` seconds of real time, then (online, with the ad service) for the ad break of slot 2; then they
// unlock and `nativeadsload` runs. Offline the lock lasts 3 s, online 7 s; all waits are real time, so it
// completes on a paused game. Closing the panel mid-way stops the sequence (and its break) and it starts
// over when the panel opens again.
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace rk {

class InterstitalAdsLevelWin : public Component {
 public:
  float waittime = 3.0f;  // seconds of real time before the ad break
  std::vector<Ref<Button>> btns;
  CallbackList<> nativeadsload;

  void OnEnable() override;
  void CompletAdsWin();
  void ButtonsIntreactableFalseorTrue(bool active);

  Routine ShowcompleteAdsAfterLevelWin();
};

}  // namespace rk
