/*
 * Carries the saved volumes to the sliders and the mixer, and later slider changes to the mixer
 * and the store. Awake applies the saved values before Start subscribes, so setting the sliders
 * there does not come back through these listeners.
 */
#include "shell/audio_manager.h"

#include "platform/audio/decibels.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"

namespace rk {

void AudioSetting::SetExposedParam(float v) const {
  if (AudioManager::Instance && AudioManager::Instance->mixer)
    AudioManager::Instance->mixer->SetFloat(exposedParam, LinearToDecibels(v));
}

void AudioManager::Awake() {
  Instance = this;
  ProgressStore& prefs = ProgressPrefs::Get();
  const float music = prefs.GetFloat("MusicVol");
  const float sfx = prefs.GetFloat("SfxVol");
  if (MUSIC) MUSIC->SetValue(music);
  if (SFX) SFX->SetValue(sfx);
  // Called directly because the slider listeners do not exist yet, and a slider may be missing.
  SetMusicVolume(music);
  SetSFXVolume(sfx);
}

void AudioManager::Start() {
  if (MUSIC) music_listener_ = MUSIC->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
  if (SFX) sfx_listener_ = SFX->onValueChanged.AddListener([this](float v) { SetSFXVolume(v); });
}

// The listeners capture this object, so they must not outlive it on the sliders.
void AudioManager::OnDestroy() {
  if (MUSIC) MUSIC->onValueChanged.RemoveListener(music_listener_);
  if (SFX) SFX->onValueChanged.RemoveListener(sfx_listener_);
  // Another manager may have taken over Instance since; its pointer must stay.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::SetMusicVolume(float v) {
  // Without an entry the mixer is left alone, but the value is still saved.
  if (!audioSettings.empty()) audioSettings[0].SetExposedParam(v);
  ProgressPrefs::Get().SetFloat("MusicVol", v);
}

void AudioManager::SetSFXVolume(float v) {
  if (audioSettings.size() > 1) audioSettings[1].SetExposedParam(v);
  ProgressPrefs::Get().SetFloat("SfxVol", v);
}

RK_REGISTER_RECORD(AudioSetting) {
  r.field("slider", &AudioSetting::slider);
  r.field("exposedParam", &AudioSetting::exposedParam);
  r.op("SetExposedParam", &AudioSetting::SetExposedParam);
}

RK_REGISTER(AudioManager) {
  r.field("Instance", &AudioManager::Instance);
  r.field("MUSIC", &AudioManager::MUSIC);
  r.field("SFX", &AudioManager::SFX);
  r.field("audioSettings", &AudioManager::audioSettings);
  r.op("SetMusicVolume", &AudioManager::SetMusicVolume);
  r.op("SetSFXVolume", &AudioManager::SetSFXVolume);
}

}  // namespace rk
