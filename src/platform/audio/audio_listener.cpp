/*
 * Registers the static pause as a field and forwards Sync to the audio output.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio.h"
#include "platform/core/registry.h"

namespace rk {

void AudioListener::Sync() { Audio::SyncListenerPause(); }

RK_REGISTER(AudioListener) { r.field("pause", &AudioListener::pause); }

}  // namespace rk
