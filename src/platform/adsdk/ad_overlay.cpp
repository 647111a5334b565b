/*
 * Builds the ad objects once and then mirrors the SDK's state onto them at the end of each frame.
 * CreateAdOverlay makes a banner rectangle, a medium rectangle and a full-screen panel, all
 * hidden; LateUpdate polls the current SDK, shows what is visible there and updates positions and
 * text. The close button only passes the request to the SDK, so the panel goes away when a later
 * LateUpdate finds no full-screen ad showing.
 */
#include "platform/adsdk/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/banner_view.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rk {
namespace {

// The result is a fraction of the parent's rectangle, x from left to right and y from bottom to
// top, so the top right corner is {1, 1}. The final return covers a value that no case names.
glm::vec2 Anchor(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1.0f};
    case AdPosition::Bottom:
      return {0.5f, 0.0f};
    case AdPosition::TopLeft:
      return {0.0f, 1.0f};
    case AdPosition::TopRight:
      return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::BottomRight:
      return {1.0f, 0.0f};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

GameObject* Rect(Engine& e, Transform* parent, const char* name, Rgba color) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<RectTransform>();
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* Label(Engine& e, Transform* parent, const char* name, const std::string& text, int size) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->SetStretch();
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = Rgba::White();
  t->alignment = TextAnchor::MiddleCenter;
  // Labels let the pointer through, so a press on the X reaches the button's image behind it.
  t->raycastTarget = false;
  return t;
}

// Places a view's rectangle flush with its corner or edge, at its size in reference units.
void Place(GameObject* view, const BannerView& banner) {
  auto* rect = view->GetComponent<RectTransform>();
  const glm::vec2 anchor = Anchor(banner.position());
  // With anchors and pivot at the same point, a zero offset puts the view flush: for BottomRight
  // all three are {1, 0}, so its lower right corner sits on the parent's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = {0.0f, 0.0f};
  rect->sizeDelta = {static_cast<float>(banner.size().width), static_cast<float>(banner.size().height)};
}

const BannerView* FirstVisible(const AdSdk& sdk, AdFormat format) {
  const BannerView* found = nullptr;
  // The walk over the clients has no early exit, so the test of found keeps the first match. The
  // downcast requires clients of the requested format to be BannerView objects, so pass only the
  // two banner formats.
  sdk.ForEachClient([&](const AdClient& c) {
    if (!found && c.format() == format && c.visible()) found = static_cast<const BannerView*>(&c);
  });
  return found;
}

}  // namespace

void AdOverlay::LateUpdate() {
  AdSdk* sdk = AdSdk::current();
  const BannerView* banner = sdk ? FirstVisible(*sdk, AdFormat::Banner) : nullptr;
  const BannerView* native = sdk ? FirstVisible(*sdk, AdFormat::MediumRectangle) : nullptr;
  // Without a current SDK both pointers are null and both views are switched off.
  SetActive(bannerView, banner != nullptr);
  SetActive(nativeView, native != nullptr);
  if (banner && bannerView) Place(bannerView.get(), *banner);
  if (native && nativeView) Place(nativeView.get(), *native);

  const bool modal = sdk && sdk->fullScreenShowing();
  SetActive(fullScreen, modal);
  if (modal && fullScreenText) {
    std::string text = "Test Ad";
    if (sdk->fullScreenFormat() == AdFormat::Rewarded) {
      // Rounding up keeps the count at 1 until the full time is reached: with 5 s to watch, 1.2 s
      // gives ceil(3.8) = 4, and 5 s gives 0, which drops the countdown line.
      const int left =
          static_cast<int>(std::ceil(static_cast<float>(rewardedSeconds) - sdk->fullScreenSeconds()));
      text = left > 0 ? "Rewarded Test Ad\nReward in " + std::to_string(left) + " s" : "Rewarded Test Ad";
    }
    fullScreenText->text = text;
  }
}

void AdOverlay::CloseAd() {
  if (AdSdk* sdk = AdSdk::current()) sdk->CloseFullScreen();
}

AdOverlay* CreateAdOverlay(Engine& e) {
  Engine::BuildScope scope(e);
  GameObject* root = e.CreateObject("AdOverlay");
  root->AddComponent<Canvas>()->sortingOrder = AdOverlay::kSortingOrder;
  AdOverlay* overlay = root->AddComponent<AdOverlay>();

  GameObject* banner = Rect(e, &root->transform(), "AdBannerView", Rgba::FromBytes(30, 30, 30));
  Label(e, &banner->transform(), "AdBannerText", "Test Ad", 20);
  GameObject* native = Rect(e, &root->transform(), "AdNativeView", Rgba::FromBytes(45, 45, 60));
  Label(e, &native->transform(), "AdNativeText", "Test Ad", 28);

  GameObject* full = Rect(e, &root->transform(), "AdFullScreen", Rgba::FromBytes(15, 15, 25));
  full->GetComponent<RectTransform>()->SetStretch();
  Text* text = Label(e, &full->transform(), "AdFullScreenText", "Test Ad", 56);
  GameObject* close = Rect(e, &full->transform(), "AdCloseButton", Rgba::FromBytes(200, 60, 60));
  close->GetComponent<RectTransform>()->SetFixed({1.0f, 1.0f}, {-50.0f, -50.0f}, {64.0f, 64.0f});
  // The call is bound by name, so the string must match the operation registered for AdOverlay.
  close->AddComponent<Button>()->onClick.AddCall(overlay, "CloseAd");
  Label(e, &close->transform(), "Text", "X", 36);

  overlay->bannerView = banner;
  overlay->nativeView = native;
  overlay->fullScreen = full;
  overlay->fullScreenText = text;
  // Only the children are hidden: root has to stay active for its LateUpdate to run and show them
  // again.
  banner->SetActive(false);
  native->SetActive(false);
  full->SetActive(false);
  e.DontDestroyOnLoad(root);
  return overlay;
}

RK_REGISTER(AdOverlay) {
  r.field("bannerView", &AdOverlay::bannerView);
  r.field("nativeView", &AdOverlay::nativeView);
  r.field("fullScreen", &AdOverlay::fullScreen);
  r.field("rewardedSeconds", &AdOverlay::rewardedSeconds);
  r.op("CloseAd", &AdOverlay::CloseAd);
}

}  // namespace rk
