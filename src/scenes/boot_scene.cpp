// Scene 0, the boot: the privacy-policy panel and the loading screen, and the app-wide SoundManager.
// The loading screen is an object of this scene (not a child of the persistent SoundManager), so it
// leaves the screen with the boot scene.
#include "ads/analytics_handler.h"
#include "ads/initialize_ads.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_navigation.h"
#include "presentation/startup.h"
#include "scenes/boot_scene_data.h"
#include "scenes/scene_builders.h"
#include "scenes/sound_service.h"
#include "scenes/ui_builder.h"
#include "shell/sound_manager.h"

namespace rk {

void BuildBootScene(Engine& e) {
  const ShellData data = LoadData<ShellData>("shell.json");

  GameObject* canvas = ui::Canvas(e, "BootCanvas");
  // The policy's buttons answer the keyboard too; there is nothing to go back to.
  canvas->AddComponent<UINavigation>();
  ui::FullPanel(canvas, "Backdrop", Rgba::FromBytes(24, 32, 48));

  GameObject* policy = ui::FullPanel(canvas, "PolicyPannel", Rgba::FromBytes(0, 0, 0, 150));
  GameObject* card = ui::Box(policy, "PolicyCard", {0.5f, 0.5f}, {0, 0}, {760, 460},
                             Rgba::FromBytes(250, 246, 235), "rounded");
  ui::Label(card, "PolicyTitle", data.policyTitle, {0.5f, 1.0f}, {0, -50}, {700, 60}, 34,
            Rgba::FromBytes(40, 40, 40));
  Text* body = ui::Label(card, "PolicyText", data.policyText, {0.5f, 0.5f}, {0, 20}, {680, 220}, 20,
                         Rgba::FromBytes(70, 70, 70));
  body->alignment = TextAnchor::UpperLeft;
  Button* accept = ui::MakeButton(card, "AcceptButton", "Accept", {0.5f, 0.0f}, {120, 60}, {220, 64},
                                  Rgba::FromBytes(46, 160, 67));
  Button* link = ui::MakeButton(card, "PrivacyLinkButton", "Read policy", {0.5f, 0.0f}, {-120, 60}, {220, 64},
                                Rgba::FromBytes(52, 110, 200));

  GameObject* loading = ui::FullPanel(canvas, "LoadingScreen", Rgba::FromBytes(250, 190, 40));
  ui::Label(loading, "LoadingTitle", "RICKSHAW", {0.5f, 0.5f}, {0, 60}, {900, 120}, 96,
            Rgba::FromBytes(40, 30, 20));
  ui::Label(loading, "LoadingText", "Loading...", {0.5f, 0.5f}, {0, -60}, {600, 60}, 32,
            Rgba::FromBytes(40, 30, 20));
  loading->SetActive(false);

  // Start-up: the render resolution lowered once per app run, and the diagnostic log as the data says.
  e.CreateObject("ResolutionScaler")->AddComponent<ResolutionScaler>();
  e.CreateObject("LogsManager")->AddComponent<LogsManager>()->enableLogs = data.enableLogs;

  // The ad service exists from the first scene on; the analytics starter lives for the whole run.
  e.CreateObject("InitializeAds")->AddComponent<InitializeAds>();
  e.CreateObject("AnalyticsHandler")->AddComponent<AnalyticsHandler>();

  SoundManager* sm = BuildSoundService(e, /*boot_flow=*/true);
  sm->PolicyPannel = policy;
  sm->LoadingScreen = loading;
  accept->onClick.AddCall(sm, "Accept");
  link->onClick.AddCall(sm, "OpenUrl", {Value(data.privacyPolicyUrl)});
}

}  // namespace rk
