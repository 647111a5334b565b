/*
 * Resets time scale and music volume in Awake, then starts the track in Start; without a
 * SoundManager only the time scale is reset and the log line written.
 */
#include "shell/menu_music.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "shell/sound_manager.h"

namespace rk {

void MenuMusic::Awake() {
  Time::timeScale = 1.0f;
  if (SoundManager::Instance && SoundManager::Instance->Music_source)
    SoundManager::Instance->Music_source->volume = musicVolume;
}

void MenuMusic::Start() {
  Debug::Log("menu: the main menu is on screen");
  if (SoundManager::Instance) SoundManager::Instance->StartGamePlaySound();
}

RK_REGISTER(MenuMusic) { r.field("musicVolume", &MenuMusic::musicVolume); }

}  // namespace rk
