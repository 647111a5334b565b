/*
 * Assembles the SoundManager object with a child object for each audio source, then fills in its
 * clips. Music, effects and counter sit on separate sources, so SoundManager can start, stop or
 * exempt one without touching the others. The boot_flow argument decides whether its Awake goes
 * through the policy and loading steps.
 */
#include "scenes/sound_service.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

// Clip lengths in seconds: the three music tracks are loops; the effects are short cues.
const AudioClip* Clip(const char* name, float seconds) { return AudioClip::Create(name, seconds); }

AudioSource* Source(Engine& e, GameObject* parent, const char* name, const char* group, float volume,
                    bool loop) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  AudioSource* s = o->AddComponent<AudioSource>();
  s->outputAudioMixerGroup = group;
  s->volume = volume;
  s->loop = loop;
  // Off here, so a source stays silent until SoundManager plays it; the horns turn it back on
  // below.
  s->playOnAwake = false;
  return s;
}

}  // namespace

SoundManager* BuildSoundService(Engine& e, bool boot_flow) {
  GameObject* root = e.CreateObject("SoundManager");
  SoundManager* sm = root->AddComponent<SoundManager>();
  sm->RunsBootFlow = boot_flow;
  sm->Music_source = Source(e, root, "Music", "Music", 1.0f, true);
  sm->Sfx_source = Source(e, root, "Sfx", "SFX", 1.0f, false);
  // The counter needs its own source: countingSound makes it ignore the listener pause, and on a
  // shared source the other effects would ignore it too.
  sm->CounterSource = Source(e, root, "Counter", "SFX", 1.0f, false);
  for (int i = 0; i < 3; ++i) {
    AudioSource* h = Source(e, root, i == 0 ? "Horn0" : i == 1 ? "Horn1" : "Horn2", "SFX", 0.8f, true);
    // HornSound only switches the object on and off, so the source has to start by itself on
    // activation and loop until then.
    h->playOnAwake = true;
    h->clip = Clip("horn", 1.2f);
    // A horn sounds while its object is active.
    h->gameObject().SetActive(false);
    // The position in this list, 0 to 2, is the index HornSound takes.
    sm->horn_source.emplace_back(h);
  }
  sm->first_gameplay_sound = Clip("first_gameplay_sound", 32.0f);
  sm->MainMenu = Clip("MainMenu", 32.0f);
  sm->endless = Clip("endless", 32.0f);
  sm->clapping = Clip("clapping", 2.0f);
  sm->button_sound_clip = Clip("button_sound_clip", 0.08f);
  sm->checkpoint = Clip("checkpoint", 0.6f);
  sm->RimChange = Clip("RimChange", 0.3f);
  sm->RimChanged = Clip("RimChanged", 0.3f);
  sm->EquipSound = Clip("EquipSound", 0.4f);
  sm->coin = Clip("coin", 0.25f);
  sm->coindrop = Clip("coindrop", 0.5f);
  sm->horn = Clip("horn", 1.2f);
  sm->counting = Clip("counting", 0.05f);
  sm->crash = Clip("crash", 0.9f);
  sm->MagnetPick = Clip("MagnetPick", 0.4f);
  sm->BoostPick = Clip("BoostPick", 0.5f);
  sm->tankfire = Clip("tankfire", 0.6f);
  sm->Passengerpick = Clip("Passengerpick", 0.5f);
  sm->carrespawn = Clip("carrespawn", 0.7f);
  sm->letterpick = Clip("letterpick", 0.4f);
  sm->playerselect = Clip("playerselect", 0.6f);
  sm->celeberation = Clip("celeberation", 2.5f);
  sm->cry = Clip("cry", 1.0f);
  sm->Output = "SFX";
  return sm;
}

}  // namespace rk
