#pragma once
// What the ads look like on screen: the test creatives the SDK draws over the game. Banner views are
// plain labelled rectangles at their positions; a full-screen ad is a modal panel over everything (the
// highest canvas, a raycast target filling the screen) that takes all input until it closes, with a
// close button and, for a rewarded ad, the seconds left to the reward. The overlay follows the SDK's state
// at the end of each frame and lives for the whole app run.
#include "platform/adsdk/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Engine;
class Text;

class AdOverlay : public Component {
 public:
  static constexpr int kSortingOrder = 10000;  // above every canvas of the game

  Ref<GameObject> bannerView;  // the standard banner's rectangle
  Ref<GameObject> nativeView;  // the medium rectangle's
  Ref<GameObject> fullScreen;  // the modal panel
  Ref<Text> fullScreenText;
  int rewardedSeconds = 5;  // shown as the countdown to the reward (the network's watch length)

  void LateUpdate() override;
  // The close button of the modal panel.
  void CloseAd();
};

// Builds the overlay object "AdOverlay" (kept across scene loads) on this engine.
AdOverlay* CreateAdOverlay(Engine& engine);

}  // namespace rk
