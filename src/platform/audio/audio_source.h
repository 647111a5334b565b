#pragma once
// A sound emitter on an object: its own voice plays `clip` (Play, Stop, Pause, looping or not), and
// PlayOneShot starts extra voices on top that overlap one another. Sounds go through the app-wide back end
// (audio.h) and the mixer group named by outputAudioMixerGroup. A source plays only while enabled on an
// active object: enabling it with playOnAwake plays its clip, disabling it stops everything it plays.
//
// Playback time runs in real time (the game's time scale does not slow sounds) and stands still while the
// listener is paused, unless the source ignores the pause. Fields written directly (volume, mute, group,
// ignoreListenerPause) reach the back end with the next play, or at the end of the frame.
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace rk {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  float volume = 1.0f;  // 0..1 (read clamped)
  float pitch = 1.0f;   // playback rate, 0.1..3 (read clamped); sent on changes of at least 0.005
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool ignoreListenerPause = false;
  std::string outputAudioMixerGroup;  // "Music", "SFX", or "" for the master group

  // Starts the clip from the beginning (nothing without a clip, or on a source that is off).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `one` once at volume × volumeScale on top of whatever plays; nothing for a null clip.
  void PlayOneShot(const AudioClip* one, float volumeScale = 1.0f);

  // Its own voice plays and is not paused, or a one-shot has not ended yet.
  bool isPlaying() const;
  // Seconds into the clip of its own voice.
  float time() const { return time_; }
  AudioSourceId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The audio system's step: `real_dt` seconds passed (held while the listener pause applies), and
  // changed fields go to the back end.
  void Advance(float real_dt, bool listener_paused);
  // Every source that is enabled on an active object.
  static std::span<AudioSource* const> active();

 private:
  bool CanPlay() const;
  AudioSourceState State() const;
  void SendStateIfChanged();
  void Remember(const AudioSourceState& s);

  AudioSourceId id_;
  bool playing_ = false;  // its own voice
  bool paused_ = false;
  float time_ = 0.0f;
  float one_shots_left_ = 0.0f;  // seconds until the last one-shot ends
  // What the back end was last told.
  float sent_volume_ = -1.0f;
  float sent_pitch_ = 1.0f;
  bool sent_mute_ = false;
  bool sent_ignore_ = false;
  std::string sent_group_;
  int32_t active_slot_ = -1;
};

}  // namespace rk
