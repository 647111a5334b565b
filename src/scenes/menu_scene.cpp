// Scene 1, "MainMenuScene": a title, the volume settings and a play button that starts the endless run
// (scene 3). Like every menu scene it runs at time scale 1, sets the music volume to 1 and starts the menu
// music before its first frame.
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/scene_builders.h"
#include "scenes/ui_builder.h"
#include "shell/audio_manager.h"
#include "shell/menu_music.h"

namespace rk {

void BuildMenuScene(Engine& e) {
  GameObject* canvas = ui::Canvas(e, "MenuCanvas");
  ui::FullPanel(canvas, "MenuBackground", Rgba::FromBytes(30, 80, 140));
  ui::Label(canvas, "MenuTitle", "RICKSHAW", {0.5f, 1.0f}, {0, -120}, {900, 120}, 96,
            Rgba::FromBytes(250, 190, 40));

  GameObject* settings = ui::Box(canvas, "SettingsPanel", {0.5f, 0.5f}, {0, -40}, {560, 220},
                                 Rgba::FromBytes(0, 0, 0, 110), "rounded");
  ui::Label(settings, "MusicLabel", "Music", {0.0f, 0.5f}, {90, 45}, {140, 40}, 26, Rgba::White());
  Slider* music = ui::MakeSlider(settings, "MusicSlider", {0.5f, 0.5f}, {60, 45}, {300, 24});
  ui::Label(settings, "SfxLabel", "Sound", {0.0f, 0.5f}, {90, -45}, {140, 40}, 26, Rgba::White());
  Slider* sfx = ui::MakeSlider(settings, "SfxSlider", {0.5f, 0.5f}, {60, -45}, {300, 24});

  GameObject* audio = e.CreateObject("AudioManager");
  AudioManager* am = audio->AddComponent<AudioManager>();
  am->mixer = &AudioMixer::main();
  AudioMixer::main().ExposeGroupVolume("MusicVolume", "Music");
  AudioMixer::main().ExposeGroupVolume("SfxVolume", "SFX");
  am->MUSIC = music;
  am->SFX = sfx;
  am->audioSettings = {AudioSetting{music, "MusicVolume"}, AudioSetting{sfx, "SfxVolume"}};

  e.CreateObject("MenuMusic")->AddComponent<MenuMusic>();

  // Into the endless run (scene 3).
  EndlessLauncher* launcher = e.CreateObject("EndlessLauncher")->AddComponent<EndlessLauncher>();
  Button* endless = ui::MakeButton(canvas, "PlayEndlessButton", "Play Endless", {0.5f, 0.0f}, {0, 110},
                                   {320, 80}, Rgba::FromBytes(46, 160, 67));
  endless->onClick.AddCall(launcher, "PlayEndless");
}

}  // namespace rk
