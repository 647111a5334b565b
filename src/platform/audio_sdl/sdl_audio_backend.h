#pragma once
// The SDL2_mixer back end of the audio interface: every source voice and one-shot plays on a mixer channel;
// the listener pause holds the channels of the sources that do not ignore it; mixer-group gains (dB) scale
// the channels of their group; a source's own looping voice plays at its pitch (resampled as it plays). Clips
// are synthesised (clip_synth.h) on a worker thread from start-up, the effects first and then the music
// loops, so the first frame does not wait for them; a first play of a clip not made yet waits for it.
//
// A machine without a usable sound device still runs: the back end falls back to SDL's "dummy" driver
// (which mixes into nothing), and failing that plays nothing at all.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace rk {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(const AudioSourceState& source, const AudioClip& clip, bool loop) override;
  void PlayOneShot(const AudioSourceState& source, const AudioClip& clip, float volume_scale) override;
  void Stop(AudioSourceId source) override;
  void SetPaused(AudioSourceId source, bool paused) override;
  void UpdateSource(const AudioSourceState& source) override;
  void SetListenerPaused(bool paused) override;
  void SetGroupGain(std::string_view group, float decibels) override;
  void SourceDestroyed(AudioSourceId source) override;

  // False when no device, not even the dummy one, could be opened (everything is then silent).
  bool open() const;
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), or empty.
  std::string driver() const;
  // Channels now sounding (not paused, not finished): for tests.
  int SoundingChannels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rk
