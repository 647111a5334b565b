/*
 * Logs each play before handing it to the optional next back end. The listener pause and group
 * gains are tracked here too, because Record judges audibility from them at the moment of the
 * play; later changes leave old records as they were. Stop, pause, update and destroy calls are
 * only passed on.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/decibels.h"
#include "platform/core/time.h"

namespace rk {

void RecordingAudioBackend::Record(const AudioSourceState& source, const AudioClip& clip, float volume,
                                   bool one_shot, bool loop) {
  PlayedSound s;
  // Only the address is kept, so the clip must outlive its record: Count and Last read its name.
  s.clip = &clip;
  // Views into the caller's state for now; Push swaps them for names the log owns.
  s.source = source.name;
  s.group = source.group;
  s.game_time = Time::timeAsDouble;
  s.real_time = Time::realtimeAsDouble;
  s.volume = std::clamp(volume, 0.0f, 1.0f);
  s.one_shot = one_shot;
  s.loop = loop;
  // The first match wins: a muted source under a paused listener reports the pause. A NaN volume
  // survives the clamp, fails the > 0 test and counts as volume 0.
  if (listener_paused_ && !source.ignoreListenerPause)
    s.silent_because = "listener paused";
  else if (source.mute)
    s.silent_because = "muted";
  else if (!(s.volume > 0.0f))
    s.silent_because = "volume 0";
  else if (GroupGain(source.group) <= kMixerMinimumDb || GroupGain("Master") <= kMixerMinimumDb)
    s.silent_because = "group at minimum";
  s.audible = *s.silent_because == '\0';
  sounds_.Push(s);
}

void RecordingAudioBackend::Play(const AudioSourceState& source, const AudioClip& clip, bool loop) {
  Record(source, clip, source.volume, false, loop);
  if (next_) next_->Play(source, clip, loop);
}

void RecordingAudioBackend::PlayOneShot(const AudioSourceState& source, const AudioClip& clip,
                                        float volume_scale) {
  // Volume 0.5 at scale 0.6 is logged as 0.3, while the next back end gets the scale separately.
  Record(source, clip, source.volume * volume_scale, true, false);
  if (next_) next_->PlayOneShot(source, clip, volume_scale);
}

void RecordingAudioBackend::Stop(AudioSourceId source) {
  if (next_) next_->Stop(source);
}

void RecordingAudioBackend::SetPaused(AudioSourceId source, bool paused) {
  if (next_) next_->SetPaused(source, paused);
}

void RecordingAudioBackend::UpdateSource(const AudioSourceState& source) {
  if (next_) next_->UpdateSource(source);
}

void RecordingAudioBackend::SetListenerPaused(bool paused) {
  listener_paused_ = paused;
  if (next_) next_->SetListenerPaused(paused);
}

void RecordingAudioBackend::SetGroupGain(std::string_view group, float decibels) {
  const auto it = std::find_if(group_gains_.begin(), group_gains_.end(),
                               [group](const auto& g) { return g.first == group; });
  if (it != group_gains_.end())
    it->second = decibels;
  else
    group_gains_.emplace_back(std::string(group), decibels);
  if (next_) next_->SetGroupGain(group, decibels);
}

void RecordingAudioBackend::SourceDestroyed(AudioSourceId source) {
  if (next_) next_->SourceDestroyed(source);
}

float RecordingAudioBackend::GroupGain(std::string_view group) const {
  for (const auto& [name, gain] : group_gains_)
    if (name == group) return gain;
  // 0 dB lets plays count as audible before any gain has been set.
  return 0.0f;
}

int RecordingAudioBackend::Count(std::string_view clip, double since, bool audible_only) const {
  int n = 0;
  for (const PlayedSound& s : sounds_)
    if (s.clip->name == clip && s.real_time >= since && (s.audible || !audible_only)) ++n;
  return n;
}

bool RecordingAudioBackend::WasPlayed(std::string_view clip, double since, bool audible_only) const {
  return Count(clip, since, audible_only) > 0;
}

const PlayedSound* RecordingAudioBackend::Last(std::string_view clip) const {
  // The test comes before the decrement, so the unsigned index cannot run below zero and an empty
  // log gives null.
  for (size_t i = sounds_.size(); i-- > 0;)
    if (sounds_[i].clip->name == clip) return &sounds_[i];
  return nullptr;
}

}  // namespace rk
