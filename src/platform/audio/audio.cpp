/*
 * Routes sound to one current back end, by default its own recorder, and remembers the last
 * listener pause sent so that SyncListenerPause passes on only changes. The back end is held by
 * plain pointer and not deleted here, so it must outlive its use.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/app_settings.h"

namespace rk {
namespace {
// A new app run plays into an empty recorder, unpaused, at the mixer's default gains.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Audio::Reset(); });
}  // namespace
namespace {

struct Output {
  RecordingAudioBackend recorder;
  AudioBackend* backend = &recorder;
  bool sent_pause = false;
};

Output& output() {
  static Output o;
  return o;
}

}  // namespace

AudioBackend& Audio::backend() { return *output().backend; }
RecordingAudioBackend& Audio::recorder() { return output().recorder; }

void Audio::SetBackend(AudioBackend* backend) {
  Output& o = output();
  o.backend = backend ? backend : &o.recorder;
  o.sent_pause = AudioListener::pause;
  o.backend->SetListenerPaused(o.sent_pause);
  // SendGains fetches Audio::backend() itself, so the pointer must already be switched.
  AudioMixer::main().SendGains();
}

void Audio::SyncListenerPause() {
  Output& o = output();
  if (o.sent_pause == AudioListener::pause) return;
  o.sent_pause = AudioListener::pause;
  o.backend->SetListenerPaused(o.sent_pause);
}

void Audio::Reset() {
  Output& o = output();
  o.recorder.SetForward(nullptr);
  o.recorder.Clear();
  // Has to come before the mixer reset below, which sends its gains through Audio::backend().
  o.backend = &o.recorder;
  AudioListener::pause = false;
  o.sent_pause = false;
  o.recorder.SetListenerPaused(false);
  AudioMixer::main().Reset();
}

}  // namespace rk
