#pragma once
// An engine with the audio system, a fresh recorder and mixer, and a few clips.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/core_fixture.h"
#include "platform/core/time.h"

namespace rk::testing {

class AudioTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Audio::Reset();
    engine->AddSystem(&system);
    crash = AudioClip::Create("crash", 1.0f);
    counting = AudioClip::Create("counting", 0.5f);
    music = AudioClip::Create("music", 10.0f);
  }
  void TearDown() override {
    CoreTest::TearDown();
    Audio::Reset();
  }
  // A source on its own object; off by default so nothing plays on creation.
  AudioSource* MakeSource(const char* name, const AudioClip* clip = nullptr, bool play_on_awake = false) {
    Engine::BuildScope scope(*engine);
    AudioSource* s = engine->CreateObject(name)->AddComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = play_on_awake;
    return s;
  }
  RecordingAudioBackend& recorder() { return Audio::recorder(); }

  AudioSystem system;
  const AudioClip* crash = nullptr;
  const AudioClip* counting = nullptr;
  const AudioClip* music = nullptr;
};

}  // namespace rk::testing
