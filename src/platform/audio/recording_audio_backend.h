#pragma once
// The back end that keeps a record of what was played (and, when given one, passes every call on to a real
// back end). Each play records the clip, the source's object, the times, the volume and whether it could be
// heard: not while the listener is paused (unless the source ignores the pause), not when muted or at volume
// 0, not through a group (or the master group) at the mixer minimum. Tests and `expect sound` read it.
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_log.h"

namespace rk {

class RecordingAudioBackend : public AudioBackend {
 public:
  // Older records are dropped beyond this many.
  static constexpr size_t kKeptSounds = 4096;

  // Passes every call on to `next` as well (null: record only).
  void SetForward(AudioBackend* next) { next_ = next; }

  void Play(const AudioSourceState& source, const AudioClip& clip, bool loop) override;
  void PlayOneShot(const AudioSourceState& source, const AudioClip& clip, float volume_scale) override;
  void Stop(AudioSourceId source) override;
  void SetPaused(AudioSourceId source, bool paused) override;
  void UpdateSource(const AudioSourceState& source) override;
  void SetListenerPaused(bool paused) override;
  void SetGroupGain(std::string_view group, float decibels) override;
  void SourceDestroyed(AudioSourceId source) override;

  // Queries. `since` is in seconds of real time (Time::realtimeAsDouble), inclusive.
  static constexpr double kEver = -std::numeric_limits<double>::infinity();
  bool WasPlayed(std::string_view clip, double since = kEver, bool audible_only = true) const;
  int Count(std::string_view clip, double since = kEver, bool audible_only = true) const;
  // The latest record of the clip, or null.
  const PlayedSound* Last(std::string_view clip) const;
  const SoundLog& sounds() const { return sounds_; }

  bool listenerPaused() const { return listener_paused_; }
  // The gain last set for a group, 0 dB when never set.
  float GroupGain(std::string_view group) const;

  // Forgets the records (the listener and group state stay, as the mix would).
  void Clear() { sounds_.clear(); }

 private:
  void Record(const AudioSourceState& source, const AudioClip& clip, float volume, bool one_shot, bool loop);

  AudioBackend* next_ = nullptr;
  SoundLog sounds_{kKeptSounds};
  std::vector<std::pair<std::string, float>> group_gains_;
  bool listener_paused_ = false;
};

}  // namespace rk
