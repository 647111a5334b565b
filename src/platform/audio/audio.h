#pragma once
// The app-wide audio output: the back end every source plays through. The host sets it once (the SDL2_mixer
// back end on the desktop); until then, and in headless runs, it is the recorder. A host with a real back
// end can keep the record too: Audio::recorder().SetForward(&real) and leave the recorder in place.
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"

namespace rk {

struct Audio {
  static AudioBackend& backend();
  // Null puts the recorder back. The new back end is told the listener pause and the mixer gains at once.
  static void SetBackend(AudioBackend* backend);
  // The app-wide recorder (the default back end).
  static RecordingAudioBackend& recorder();

  // Sends the listener pause to the back end if it changed since last sent.
  static void SyncListenerPause();

  // A fresh start (a new run, a test): the recorder is the back end again and is emptied, the listener is
  // not paused, the main mixer is back to its groups at 0 dB and exposes nothing.
  static void Reset();
};

}  // namespace rk
