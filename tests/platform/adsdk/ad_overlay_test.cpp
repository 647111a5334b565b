// The modal overlay: a full-screen ad takes all input until it closes; banner views appear where they sit.
#include "platform/adsdk/ad_overlay.h"

#include <gtest/gtest.h>

#include "adsdk_fixture.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/full_screen_ad.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rk::testing {
namespace {

// Puts one button in the middle of a canvas and the ad overlay beside it, on a recording network,
// so the test itself decides when an ad loads, opens and closes.
class AdOverlayTest : public AdSdkTest {
 public:
  void SetUp() override {
    AdSdkTest::SetUp();
    // The SDK must be installed before the overlay is created and the first frame runs.
    UseRecording();
    input = std::make_unique<InputSystem>();
    ui = std::make_unique<UISystem>(*engine, *input);
    engine->AddSystem(input.get());
    engine->AddSystem(ui.get());
    overlay = CreateAdOverlay(*engine);
    GameObject* canvas = engine->CreateObject("GameCanvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = engine->CreateObject("PlayButton", &canvas->transform());
    b->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {0, 0}, {200, 80});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    Frames(1);
  }
  void TearDown() override {
    // The engine holds bare pointers to the UI and input systems, so it goes first, while both
    // still exist. The base class then resets an engine pointer that is already empty, which does
    // nothing.
    engine.reset();
    ui.reset();
    input.reset();
    AdSdkTest::TearDown();
  }
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UISystem> ui;
  AdOverlay* overlay = nullptr;
  int clicks = 0;
};

TEST_F(AdOverlayTest, AFullScreenAdTakesAllInputUntilThePlayerClosesIt) {
  InterstitialAd ad("unit");
  ad.Load({});
  recording->Answer(ad.id(), AdEventKind::Loaded);
  Frames(1);
  ad.Show();
  recording->Answer(ad.id(), AdEventKind::Opening, ad.impression());
  Frames(1);
  ASSERT_TRUE(overlay->fullScreen->activeInHierarchy());
  std::string why;
  EXPECT_FALSE(ui->Click("PlayButton", &why));  // covered by the ad
  EXPECT_TRUE(ui->Click("AdCloseButton", &why)) << why;
  Frames(2);
  // The button only sends a close request. The recording network does not answer by itself, so the
  // test supplies the Closed event that ends the ad.
  ASSERT_EQ(recording->CallsOf("close").size(), 1u);
  recording->Answer(ad.id(), AdEventKind::Closed, ad.impression());
  Frames(2);
  EXPECT_FALSE(overlay->fullScreen->activeInHierarchy());
  EXPECT_TRUE(ui->Click("PlayButton", &why)) << why;
  Frames(2);
  // Of the two clicks on the play button, only the one after the close got through.
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdOverlayTest, BannerViewsShowAtTheirPositionWhileVisible) {
  BannerView native("unit", AdSize::MediumRectangle(), AdPosition::BottomRight);
  native.LoadAd({});
  recording->Answer(native.id(), AdEventKind::Loaded);
  Frames(1);
  // A medium rectangle appears in the native view, and the view for ordinary banners stays hidden.
  ASSERT_TRUE(overlay->nativeView->activeInHierarchy());
  EXPECT_FALSE(overlay->bannerView->activeInHierarchy());
  const auto* rect = overlay->nativeView->GetComponent<RectTransform>();
  // Anchors run from 0 to 1, rightwards and upwards, so (1, 0) is the bottom right corner.
  EXPECT_EQ(rect->anchorMin, glm::vec2(1.0f, 0.0f));
  EXPECT_EQ(rect->sizeDelta, glm::vec2(300.0f, 250.0f));
  native.Hide();
  Frames(1);
  EXPECT_FALSE(overlay->nativeView->activeInHierarchy());
}

}  // namespace
}  // namespace rk::testing
