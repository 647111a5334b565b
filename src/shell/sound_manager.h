#pragma once
// The boot's one component and the audio service of the whole app run. At start-up it shows the
// privacy-policy panel on a first run (and writes the first-run coins) or goes straight on to the menu
// scene; it then survives every scene load and plays the music and the shared sound cues.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class SoundManager : public Component {
 public:
  static inline SoundManager* Instance = nullptr;
  // Set by a gameplay scene when the menu scene is to open its special screen; the menu clears it.
  static inline bool SpecialScreentoopen = false;

  // Scene wiring (boot).
  Ref<GameObject> PolicyPannel;
  Ref<GameObject> LoadingScreen;
  // False when the app starts directly in a later scene: the service exists, the boot flow does not run.
  bool RunsBootFlow = true;

  // Scene wiring (audio).
  Ref<AudioSource> Music_source;
  Ref<AudioSource> CounterSource;
  std::vector<Ref<AudioSource>> horn_source;
  Ref<AudioSource> Sfx_source;
  const AudioClip* first_gameplay_sound = nullptr;
  const AudioClip* MainMenu = nullptr;
  const AudioClip* endless = nullptr;
  const AudioClip* clapping = nullptr;
  const AudioClip* button_sound_clip = nullptr;
  const AudioClip* checkpoint = nullptr;
  const AudioClip* RimChange = nullptr;
  const AudioClip* RimChanged = nullptr;
  const AudioClip* EquipSound = nullptr;
  const AudioClip* coin = nullptr;
  const AudioClip* coindrop = nullptr;
  const AudioClip* horn = nullptr;
  const AudioClip* counting = nullptr;
  const AudioClip* crash = nullptr;
  const AudioClip* MagnetPick = nullptr;
  const AudioClip* BoostPick = nullptr;
  const AudioClip* tankfire = nullptr;
  const AudioClip* Passengerpick = nullptr;
  const AudioClip* carrespawn = nullptr;
  const AudioClip* letterpick = nullptr;
  const AudioClip* playerselect = nullptr;
  const AudioClip* celeberation = nullptr;
  const AudioClip* cry = nullptr;
  std::string Output;  // mixer group of the effects; no operation uses it

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Boot.
  void Accept();
  void OpenUrl(const std::string& Link);
  void loadScene(float t);

  // Music.
  void StartGamePlaySound();
  void StartendlsePlaySound();
  void StartMainMenuSound();
  void StopGamePlaySound();

  // Global pause.
  void Pause();
  void Resume();
  void StartSFXSound();
  void Stopsfx();

  // One-shot cues.
  void ButtonSound();
  void PlayCoinSound();
  void CoinSound();
  void Coindrop();
  void CrashSound();
  void Checkpointsound();
  void PassengerPickSound();
  void MagnetPickSound();
  void LetterPickSound();
  void BoostPickSound();
  void RespawnSound();
  void Tankfire();
  void CeleberationSound();
  void playerselectSound();
  void Femalecry();
  void StartclappingSound();
  void EquipOneShot();

  // Special cues.
  void countingSound();
  void HornSound(bool state, int val);
  void RimChangeSound(const std::string& name);

  // The clip a one-shot or music cue plays ("ButtonSound" -> the button clip), null for other names.
  const AudioClip* ClipOfCue(std::string_view cue) const;

 private:
  Routine LoadingSequence(float t);
  void OneShot(const AudioClip* clip);
  void PlayMusic(const AudioClip* clip);
};

}  // namespace rk
