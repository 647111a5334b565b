#pragma once
// The volume settings: two sliders whose values go to two exposed mixer parameters (in dB) and to the
// keys "MusicVol" and "SfxVol".
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/ui/slider.h"

namespace rk {

// One volume channel: its slider and the mixer parameter it drives.
struct AudioSetting {
  Ref<Slider> slider;
  std::string exposedParam;
  // Sets the parameter to 30 × log10(v) dB; a slider at 0 gives the mixer's minimum (silence).
  void SetExposedParam(float v) const;
};

class AudioManager : public Component {
 public:
  static inline AudioManager* Instance = nullptr;

  AudioMixer* mixer = nullptr;
  std::vector<AudioSetting> audioSettings;  // 0 = music, 1 = effects
  Ref<Slider> MUSIC;
  Ref<Slider> SFX;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetMusicVolume(float v);
  void SetSFXVolume(float v);

 private:
  int music_listener_ = 0;
  int sfx_listener_ = 0;
};

}  // namespace rk
