/*
 * Turns a component's play, pause and stop calls into back end calls, and keeps its own clock to
 * know what is still sounding, since the back end interface reports nothing back. Play and
 * PlayOneShot first sync the listener pause, then send a range-checked State and remember it.
 * Advance resends that state when it has changed and moves the clock on. OnEnable and OnDisable
 * maintain the shared active list, in which each source knows its own slot.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {
namespace {

std::vector<AudioSource*>& ActiveList() {
  static std::vector<AudioSource*> list;
  return list;
}

AudioSourceId NextId() {
  static AudioSourceId next = 1;
  return next++;
}

// NaN and infinity become 0, so even +infinity is silent and not full volume.
float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource::AudioSource() : id_(NextId()) {}

// A source destroyed while still listed would leave a dangling pointer in the active list.
AudioSource::~AudioSource() {
  if (active_slot_ >= 0) AudioSource::OnDisable();
}

std::span<AudioSource* const> AudioSource::active() { return ActiveList(); }

bool AudioSource::CanPlay() const {
  // Enabled on an active object, even before its own OnEnable ran (another component's Awake in the same
  // build may start it).
  return enabled() && gameObject().activeInHierarchy();
}

AudioSourceState AudioSource::State() const {
  AudioSourceState s;
  s.source = id_;
  s.name = gameObject().name;
  s.group = outputAudioMixerGroup;
  s.volume = Volume01(volume);
  // Held to 0.1..3, so 5 is sent as 3 and 0 as 0.1; a non-finite pitch becomes 1.
  s.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 3.0f) : 1.0f;
  s.mute = mute;
  s.ignoreListenerPause = ignoreListenerPause;
  return s;
}

void AudioSource::Remember(const AudioSourceState& s) {
  sent_volume_ = s.volume;
  sent_pitch_ = s.pitch;
  sent_mute_ = s.mute;
  sent_ignore_ = s.ignoreListenerPause;
  if (sent_group_ != s.group) sent_group_ = std::string(s.group);
}

void AudioSource::SendStateIfChanged() {
  const AudioSourceState s = State();
  // Pitch is compared with the last one sent, so small steps add up: after 1.0, 1.004 is held back
  // but 1.006 goes out.
  if (s.volume == sent_volume_ && std::abs(s.pitch - sent_pitch_) < 0.005f && s.mute == sent_mute_ &&
      s.ignoreListenerPause == sent_ignore_ && s.group == sent_group_)
    return;
  Remember(s);
  Audio::backend().UpdateSource(s);
}

void AudioSource::Play() {
  if (!clip) return;  // a missing clip plays nothing
  if (!CanPlay()) {
    log::warn("cannot play a disabled audio source (" + gameObject().name + ")");
    return;
  }
  AudioListener::Sync();
  const AudioSourceState s = State();
  Remember(s);
  Audio::backend().Play(s, *clip, loop);
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClip* one, float volumeScale) {
  if (!one) return;
  if (!CanPlay()) {
    log::warn("cannot play a disabled audio source (" + gameObject().name + ")");
    return;
  }
  AudioListener::Sync();
  const AudioSourceState s = State();
  Remember(s);
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  Audio::backend().PlayOneShot(s, *one, scale);
  // Tracks only the longest remaining one-shot: with 0.5 s left, a 2 s clip makes it 2, while a
  // 0.2 s clip leaves 0.5.
  one_shots_left_ = std::max(one_shots_left_, one->length);
}

void AudioSource::Stop() {
  // Read before the fields are cleared, and true for a paused source too, whose voices still have
  // to be stopped.
  const bool sounding = playing_ || one_shots_left_ > 0.0f;
  playing_ = paused_ = false;
  time_ = one_shots_left_ = 0.0f;
  if (sounding) Audio::backend().Stop(id_);
}

void AudioSource::Pause() {
  if (paused_ || !isPlaying()) return;
  paused_ = true;
  Audio::backend().SetPaused(id_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Audio::backend().SetPaused(id_, false);
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || one_shots_left_ > 0.0f); }

void AudioSource::Advance(float real_dt, bool listener_paused) {
  SendStateIfChanged();
  if (paused_ || (listener_paused && !ignoreListenerPause)) return;
  const float dt = std::isfinite(real_dt) ? std::max(real_dt, 0.0f) : 0.0f;
  one_shots_left_ = std::max(0.0f, one_shots_left_ - dt);
  if (!playing_) return;
  time_ += dt;
  const float length = clip ? clip->length : 0.0f;
  if (time_ < length) return;
  // The overshoot is kept: 2.3 s into a 2 s loop becomes 0.3. A looping source with length 0 takes
  // neither branch and stays playing.
  if (loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else if (!loop) {
    playing_ = false;
    time_ = 0.0f;
  }
}

void AudioSource::OnEnable() {
  auto& list = ActiveList();
  if (active_slot_ < 0) {
    active_slot_ = static_cast<int32_t>(list.size());
    list.push_back(this);
  }
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  auto& list = ActiveList();
  if (active_slot_ < 0) return;
  const auto slot = static_cast<size_t>(active_slot_);
  // The last source moves into the freed slot, so taking A out of A, B, C leaves C, B. When this
  // source is itself the last, the next line gives it its old slot again, so the -1 must be
  // assigned after that.
  list[slot] = list.back();
  list[slot]->active_slot_ = static_cast<int32_t>(slot);
  list.pop_back();
  active_slot_ = -1;
}

void AudioSource::OnDestroy() { Audio::backend().SourceDestroyed(id_); }

RK_REGISTER(AudioSource) {
  r.field("clip", &AudioSource::clip);
  r.field("volume", &AudioSource::volume);
  r.field("pitch", &AudioSource::pitch);
  r.field("loop", &AudioSource::loop);
  r.field("playOnAwake", &AudioSource::playOnAwake);
  r.field("mute", &AudioSource::mute);
  r.field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  r.field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  r.property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
  r.property("time", [](const AudioSource& s) { return s.time(); });
  r.op("Play", &AudioSource::Play);
  r.op("Stop", &AudioSource::Stop);
  r.op("Pause", &AudioSource::Pause);
  r.op("UnPause", &AudioSource::UnPause);
}

}  // namespace rk
