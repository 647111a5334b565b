/*
 * Runs the start-up flow and afterwards serves as the app's sound player. Awake chooses between
 * the policy panel and immediate loading; Accept leads from the panel into the same loadScene
 * coroutine. Start publishes Instance and keeps the object across scene loads, so callers must
 * allow for a null Instance until then. Music goes through PlayMusic on one source and the named
 * cues through OneShot on a second, while the counter has its own source and horns sound by
 * activating their objects.
 */
#include "shell/sound_manager.h"

#include "platform/analytics/analytics.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {
// A static field keeps its value when another run begins in the same process, so this hook clears
// it at each beginning. The constant exists only so that its initialiser registers the hook.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { SoundManager::SpecialScreentoopen = false; });
}

// With RunsBootFlow false nothing here happens, not even the GameStarted event. Otherwise the
// presence of the "Policy" key decides, whatever its value: with it, loading starts with no added
// delay; without it, the panel waits for Accept.
void SoundManager::Awake() {
  if (!RunsBootFlow) return;
  ProgressStore& prefs = ProgressPrefs::Get();
  if (prefs.HasKey("Policy")) {
    if (PolicyPannel) PolicyPannel->SetActive(false);
    loadScene(0.0f);
  } else {
    if (PolicyPannel) PolicyPannel->SetActive(true);
    if (LoadingScreen) LoadingScreen->SetActive(false);
    Debug::Log("boot: the privacy-policy panel is on screen");
    // Repeated at every start until the policy is accepted.
    prefs.SetInt("Currency", 500);
  }
  Analytics::LogEvent("GameStarted");
}

// Instance is set here and not in Awake, so an Awake that runs earlier elsewhere may still find it
// null. The object must survive scene loads because later scenes reach the sounds through
// Instance.
void SoundManager::Start() {
  Instance = this;
  engine().DontDestroyOnLoad(&gameObject());
  if (Music_source) Music_source->setEnabled(true);
  StartSFXSound();
}

void SoundManager::OnDestroy() {
  // Only the current holder clears the pointer, so destroying a replaced manager does not cut off
  // its successor.
  if (Instance == this) Instance = nullptr;
}

// Stores the acceptance that Awake looks for at the next start, together with the starting volumes
// and quality, which overwrite saved ones. The quality level is also applied at once, since
// storing it does not change the running game.
void SoundManager::Accept() {
  ButtonSound();
  ProgressStore& prefs = ProgressPrefs::Get();
  prefs.SetString("Policy", "yes");
  prefs.SetFloat("MusicVol", 1.0f);
  prefs.SetFloat("SfxVol", 1.0f);
  prefs.SetInt("Quality", 2);
  QualitySettings::SetQualityLevel(2, true);
  if (PolicyPannel) PolicyPannel->SetActive(false);
  // The loading screen stays up for two seconds before the scene changes.
  loadScene(2.0f);
}

void SoundManager::OpenUrl(const std::string& Link) {
  ButtonSound();
  Device::OpenURL(Link);
}

// Returns at once; the waiting and the scene change happen in the coroutine.
void SoundManager::loadScene(float t) { StartCoroutine(LoadingSequence(t)); }

Routine SoundManager::LoadingSequence(float t) {
  if (LoadingScreen) LoadingScreen->SetActive(true);
  Debug::Log("boot: the loading screen is on screen");
  co_await seconds(t);
  // Read after the wait, so a key stored during it still counts. With the key the scene is chosen
  // by name, without it by build index 1.
  if (ProgressPrefs::Get().HasKey("Tutorial"))
    SceneManager::LoadScene("MainMenuScene");
  else
    SceneManager::LoadScene(1);
}

// There is one music source, so a new track takes the place of the current one. The three Start
// methods below differ only in the clip they pass.
void SoundManager::PlayMusic(const AudioClip* clip) {
  if (!Music_source) return;
  Music_source->clip = clip;
  Music_source->Play();
}

void SoundManager::StartGamePlaySound() { PlayMusic(first_gameplay_sound); }
void SoundManager::StartendlsePlaySound() { PlayMusic(endless); }
void SoundManager::StartMainMenuSound() { PlayMusic(MainMenu); }
void SoundManager::StopGamePlaySound() {
  if (Music_source) Music_source->Stop();
}

// This flag belongs to the listener and not to one source, so it holds back sound across the app;
// a source with ignoreListenerPause set, such as the counter after its first tick, is exempt.
void SoundManager::Pause() { AudioListener::pause = true; }
void SoundManager::Resume() { AudioListener::pause = false; }

void SoundManager::StartSFXSound() {
  if (Sfx_source) Sfx_source->Play();
  if (CounterSource) CounterSource->Play();
}

// CounterSource keeps going, although StartSFXSound starts both.
void SoundManager::Stopsfx() {
  if (Sfx_source) Sfx_source->Stop();
}

void SoundManager::OneShot(const AudioClip* clip) {
  // A missing clip plays nothing.
  if (Sfx_source && clip) Sfx_source->PlayOneShot(clip, 1.0f);
}

void SoundManager::ButtonSound() { OneShot(button_sound_clip); }
// Two names for one cue: this and CoinSound play the same clip, and ClipOfCue lists both.
void SoundManager::PlayCoinSound() { OneShot(coin); }
void SoundManager::CoinSound() { OneShot(coin); }
void SoundManager::Coindrop() { OneShot(coindrop); }
void SoundManager::CrashSound() { OneShot(crash); }
void SoundManager::Checkpointsound() { OneShot(checkpoint); }
void SoundManager::PassengerPickSound() { OneShot(Passengerpick); }
void SoundManager::MagnetPickSound() { OneShot(MagnetPick); }
void SoundManager::LetterPickSound() { OneShot(letterpick); }
void SoundManager::BoostPickSound() { OneShot(BoostPick); }
void SoundManager::RespawnSound() { OneShot(carrespawn); }
void SoundManager::Tankfire() { OneShot(tankfire); }
void SoundManager::CeleberationSound() { OneShot(celeberation); }
void SoundManager::playerselectSound() { OneShot(playerselect); }
void SoundManager::Femalecry() { OneShot(cry); }
void SoundManager::StartclappingSound() { OneShot(clapping); }
void SoundManager::EquipOneShot() { OneShot(EquipSound); }

void SoundManager::countingSound() {
  if (!CounterSource) return;
  // From the first tick on, the counter is heard on paused screens for the rest of the run.
  CounterSource->ignoreListenerPause = true;
  // Played on its own source, so the exemption from pause does not spread to the effects on
  // Sfx_source.
  if (counting) CounterSource->PlayOneShot(counting, 1.0f);
}

// Switches the horn's object instead of calling Play; BuildSoundService sets the sources to start
// on activation and loop, so the horn sounds from true until false. With three horns, val may be 0
// to 2.
void SoundManager::HornSound(bool state, int val) {
  // An index outside the horn list does nothing.
  if (val < 0 || val >= static_cast<int>(horn_source.size())) return;
  if (AudioSource* h = horn_source[static_cast<size_t>(val)].get()) h->gameObject().SetActive(state);
}

// Only these two exact names make a sound; others are ignored.
void SoundManager::RimChangeSound(const std::string& name) {
  if (name == "BefRimChange")
    OneShot(RimChange);
  else if (name == "AftRimChange")
    OneShot(RimChanged);
}

// Pairs each cue method's name with a pointer to the clip field it plays, read from this object at
// the time of the call. "CoinSound", for example, gives whatever coin holds now. The table repeats
// what the methods do, so a new cue or a changed clip has to be entered here as well.
const AudioClip* SoundManager::ClipOfCue(std::string_view cue) const {
  const struct {
    std::string_view cue;
    const AudioClip* SoundManager::*clip;
  } table[] = {
      {"StartGamePlaySound", &SoundManager::first_gameplay_sound},
      {"StartendlsePlaySound", &SoundManager::endless},
      {"StartMainMenuSound", &SoundManager::MainMenu},
      {"ButtonSound", &SoundManager::button_sound_clip},
      {"PlayCoinSound", &SoundManager::coin},
      {"CoinSound", &SoundManager::coin},
      {"Coindrop", &SoundManager::coindrop},
      {"CrashSound", &SoundManager::crash},
      {"Checkpointsound", &SoundManager::checkpoint},
      {"PassengerPickSound", &SoundManager::Passengerpick},
      {"MagnetPickSound", &SoundManager::MagnetPick},
      {"LetterPickSound", &SoundManager::letterpick},
      {"BoostPickSound", &SoundManager::BoostPick},
      {"RespawnSound", &SoundManager::carrespawn},
      {"Tankfire", &SoundManager::tankfire},
      {"CeleberationSound", &SoundManager::celeberation},
      {"playerselectSound", &SoundManager::playerselect},
      {"Femalecry", &SoundManager::cry},
      {"StartclappingSound", &SoundManager::clapping},
      {"EquipOneShot", &SoundManager::EquipSound},
      {"countingSound", &SoundManager::counting},
  };
  // The match is exact and case-sensitive. Null can also mean that the cue is known but its clip
  // is not set. HornSound and RimChangeSound have no row, as their sound depends on an argument.
  for (const auto& row : table)
    if (row.cue == cue) return this->*row.clip;
  return nullptr;
}

// Members are exposed under string names, so renaming one in the class does not rename it here.
// The clip fields and ClipOfCue are not exposed.
RK_REGISTER(SoundManager) {
  r.field("Instance", &SoundManager::Instance);
  r.field("SpecialScreentoopen", &SoundManager::SpecialScreentoopen);
  r.field("PolicyPannel", &SoundManager::PolicyPannel);
  r.field("LoadingScreen", &SoundManager::LoadingScreen);
  r.field("RunsBootFlow", &SoundManager::RunsBootFlow);
  r.field("Music_source", &SoundManager::Music_source);
  r.field("CounterSource", &SoundManager::CounterSource);
  r.field("Sfx_source", &SoundManager::Sfx_source);
  r.field("horn_source", &SoundManager::horn_source);
  r.op("Accept", &SoundManager::Accept);
  r.op("OpenUrl", &SoundManager::OpenUrl);
  r.op("loadScene", &SoundManager::loadScene);
  r.op("StartGamePlaySound", &SoundManager::StartGamePlaySound);
  r.op("StartendlsePlaySound", &SoundManager::StartendlsePlaySound);
  r.op("StartMainMenuSound", &SoundManager::StartMainMenuSound);
  r.op("StopGamePlaySound", &SoundManager::StopGamePlaySound);
  r.op("Pause", &SoundManager::Pause);
  r.op("Resume", &SoundManager::Resume);
  r.op("StartSFXSound", &SoundManager::StartSFXSound);
  r.op("Stopsfx", &SoundManager::Stopsfx);
  r.op("ButtonSound", &SoundManager::ButtonSound);
  r.op("PlayCoinSound", &SoundManager::PlayCoinSound);
  r.op("CoinSound", &SoundManager::CoinSound);
  r.op("Coindrop", &SoundManager::Coindrop);
  r.op("CrashSound", &SoundManager::CrashSound);
  r.op("Checkpointsound", &SoundManager::Checkpointsound);
  r.op("PassengerPickSound", &SoundManager::PassengerPickSound);
  r.op("MagnetPickSound", &SoundManager::MagnetPickSound);
  r.op("LetterPickSound", &SoundManager::LetterPickSound);
  r.op("BoostPickSound", &SoundManager::BoostPickSound);
  r.op("RespawnSound", &SoundManager::RespawnSound);
  r.op("Tankfire", &SoundManager::Tankfire);
  r.op("CeleberationSound", &SoundManager::CeleberationSound);
  r.op("playerselectSound", &SoundManager::playerselectSound);
  r.op("Femalecry", &SoundManager::Femalecry);
  r.op("StartclappingSound", &SoundManager::StartclappingSound);
  r.op("EquipOneShot", &SoundManager::EquipOneShot);
  r.op("countingSound", &SoundManager::countingSound);
  r.op("HornSound", &SoundManager::HornSound);
  r.op("RimChangeSound", &SoundManager::RimChangeSound);
}

}  // namespace rk
