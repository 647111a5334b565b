#pragma once
// What plays the sound. Audio sources tell the app-wide back end (audio.h) what to play; the back end
// mixes it (the SDL2_mixer back end) or only keeps a record of it (RecordingAudioBackend, the default, for
// headless runs and tests). Calls come from the game thread.
//
// A source has one voice of its own (Play, looping or not) and any number of one-shot voices on top,
// which overlap. Gains are linear 0..1 for sources and decibels for mixer groups (-80 dB is silence).
#include <cstdint>
#include <string_view>

namespace rk {

struct AudioClip;

using AudioSourceId = uint32_t;

// The settings of a source that the mix depends on, sent with every play and whenever one changes.
struct AudioSourceState {
  AudioSourceId source = 0;
  std::string_view name;   // the source's object, for records and diagnostics (valid during the call)
  std::string_view group;  // mixer group: "Music", "SFX", or "" for the master group
  float volume = 1.0f;     // 0..1
  float pitch = 1.0f;      // playback rate of its own voice (1 = as recorded); back ends may ignore it
  bool mute = false;
  bool ignoreListenerPause = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts the source's own voice from the beginning, replacing what it played.
  virtual void Play(const AudioSourceState& source, const AudioClip& clip, bool loop) = 0;
  // An extra voice of the source playing the clip once at volume × scale; earlier ones go on.
  virtual void PlayOneShot(const AudioSourceState& source, const AudioClip& clip, float volume_scale) = 0;
  // Stops every voice of the source.
  virtual void Stop(AudioSourceId source) = 0;
  // Holds or resumes every voice of the source (its Pause / UnPause).
  virtual void SetPaused(AudioSourceId source, bool paused) = 0;
  // Volume, mute, group or the listener-pause exemption of a source changed.
  virtual void UpdateSource(const AudioSourceState& source) = 0;
  // The listener's global pause: every voice of a source that does not ignore it is held while it is on.
  virtual void SetListenerPaused(bool paused) = 0;
  // A mixer group's gain in decibels (-80 .. 20; -80 is silence).
  virtual void SetGroupGain(std::string_view group, float decibels) = 0;
  // The source is gone: its voices stop and its id is not used again.
  virtual void SourceDestroyed(AudioSourceId source) { Stop(source); }
};

}  // namespace rk
