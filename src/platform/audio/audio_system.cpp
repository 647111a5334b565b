/*
 * Syncs the listener first, then steps each active source by unscaled time, so slow motion leaves
 * sounds alone.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

namespace rk {

void AudioSystem::EndFrame() {
  AudioListener::Sync();
  for (AudioSource* s : AudioSource::active()) s->Advance(Time::unscaledDeltaTime, AudioListener::pause);
}

}  // namespace rk
