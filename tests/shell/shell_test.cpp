/*
 * Drives the sound service and the volume sliders through a headless engine and judges them by
 * what the recording backend, the mixer and the progress store hold afterwards. The base fixture
 * builds the service and runs one frame before each test. The derived fixture adds two sliders and
 * the component that ties them to stored keys and mixer parameters, then leaves the next frame to
 * the test. Recorder and mixer are reached through static accessors, so fixture and tests see the
 * same ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "scenes/sound_service.h"
#include "scenes/ui_builder.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "support/fresh_app_run.h"

namespace rk {
namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    engine = std::make_unique<Engine>();
    // The engine is given the address of a fixture member, so audio has to outlive it.
    engine->AddSystem(&audio);
    {
      Engine::BuildScope scope(*engine);
      sm = BuildSoundService(*engine, /*boot_flow=*/false);
    }
    engine->Frame(1.0 / 60);
  }
  // Destroys the engine while the audio system and the fresh run it was built on still exist.
  void TearDown() override { engine.reset(); }
  RecordingAudioBackend& rec() { return Audio::recorder(); }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  AudioSystem audio;
  std::unique_ptr<Engine> engine;
  SoundManager* sm = nullptr;
};

TEST_F(ShellTest, TwoOneShotsInOneFrameBothPlay) {
  sm->CoinSound();
  sm->CoinSound();
  sm->CrashSound();
  engine->Frame(1.0 / 60);
  // Counting instead of asking whether the clip played catches a second call that replaces or
  // swallows the first.
  EXPECT_EQ(rec().Count("coin"), 2);
  EXPECT_EQ(rec().Count("crash"), 1);
}

TEST_F(ShellTest, CountingIsHeardWhilePausedAndACrashIsNot) {
  sm->Pause();
  sm->countingSound();
  sm->CrashSound();
  EXPECT_TRUE(rec().WasPlayed("counting"));
  EXPECT_FALSE(rec().WasPlayed("crash"));
  // The crash is still recorded during the pause, just not audibly, so the check above fails on
  // audibility and not because the call was dropped.
  EXPECT_TRUE(rec().WasPlayed("crash", RecordingAudioBackend::kEver, /*audible_only=*/false));
  sm->Resume();
  sm->CrashSound();
  EXPECT_TRUE(rec().WasPlayed("crash"));
}

TEST_F(ShellTest, CuesPlayTheirClipsAndUnknownRimNamesAreSilent) {
  struct Cue {
    void (SoundManager::*cue)();
    const char* clip;
  };
  const Cue cues[] = {
      {&SoundManager::ButtonSound, "button_sound_clip"}, {&SoundManager::Coindrop, "coindrop"},
      {&SoundManager::MagnetPickSound, "MagnetPick"},    {&SoundManager::LetterPickSound, "letterpick"},
      {&SoundManager::RespawnSound, "carrespawn"},       {&SoundManager::Femalecry, "cry"},
      {&SoundManager::CeleberationSound, "celeberation"}};
  for (const auto& c : cues) {
    (sm->*c.cue)();
    EXPECT_TRUE(rec().WasPlayed(c.clip)) << c.clip;
  }
  // Comparing the size of the whole record catches a sound under any clip name, not only the rim
  // clip.
  const size_t before = rec().sounds().size();
  sm->RimChangeSound("Rim");
  sm->RimChangeSound("befrimchange");
  EXPECT_EQ(rec().sounds().size(), before);
  sm->RimChangeSound("AftRimChange");
  EXPECT_TRUE(rec().WasPlayed("RimChanged"));
}

TEST_F(ShellTest, MusicReplacesTheTrackAndHornsFollowTheirObjects) {
  sm->StartGamePlaySound();
  sm->StartendlsePlaySound();
  // Both starts use the same source, so the later call must leave its own clip there.
  EXPECT_EQ(sm->Music_source->clip->name, "endless");
  EXPECT_TRUE(sm->Music_source->isPlaying());
  sm->StopGamePlaySound();
  EXPECT_FALSE(sm->Music_source->isPlaying());

  sm->HornSound(true, 1);
  EXPECT_TRUE(sm->horn_source[1]->gameObject().activeSelf());
  sm->HornSound(false, 1);
  EXPECT_FALSE(sm->horn_source[1]->gameObject().activeSelf());
  sm->HornSound(true, 3);  // outside the list: nothing
  sm->HornSound(true, -1);
}

TEST_F(ShellTest, OpenUrlRefusesUnsafeAddressesAndRunsNothing) {
  // Two addresses hide shell syntax behind a valid https start and two use another scheme, so
  // looking at the prefix alone would not refuse all four.
  const char* refused[] = {"https://x.example/;touch /tmp/rk-pwned", "file:///etc/passwd",
                           "https://x.example/$(reboot)", "javascript:alert(1)"};
  for (const char* a : refused) sm->OpenUrl(a);
  sm->OpenUrl("https://www.rickshaw-game.example/privacy-policy");
  const auto requests = Device::openAddressRequests();
  // Refused addresses are recorded too, in call order: indexes 0 to 3 are the refusals and 4 is
  // the accepted one.
  ASSERT_EQ(requests.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(requests[i].accepted) << requests[i].address;
    EXPECT_FALSE(requests[i].launched);
  }
  EXPECT_TRUE(requests[4].accepted);
  EXPECT_FALSE(requests[4].launched) << "headless runs record, they do not open a browser";
  // The click is heard for all five calls, whether or not the address is accepted.
  EXPECT_EQ(rec().Count("button_sound_clip"), 5);
}

class AudioManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Stored before the component exists, so these are the values it starts from.
    store->SetFloat("MusicVol", 1.0f);
    store->SetFloat("SfxVol", 0.1f);
    AudioMixer::main().ExposeGroupVolume("MusicVolume", "Music");
    AudioMixer::main().ExposeGroupVolume("SfxVolume", "SFX");
    Engine::BuildScope scope(*engine);
    GameObject* canvas = ui::Canvas(*engine, "Canvas");
    music = ui::MakeSlider(canvas, "MusicSlider", {0.5f, 0.5f}, {0, 0}, {300, 20});
    sfx = ui::MakeSlider(canvas, "SfxSlider", {0.5f, 0.5f}, {0, -50}, {300, 20});
    // The component's fields are filled in after it is added, so no frame may run until they are
    // set; each test runs the first one itself.
    am = engine->CreateObject("AudioManager")->AddComponent<AudioManager>();
    am->mixer = &AudioMixer::main();
    am->MUSIC = music;
    am->SFX = sfx;
    am->audioSettings = {AudioSetting{music, "MusicVolume"}, AudioSetting{sfx, "SfxVolume"}};
  }
  float Db(const char* param) {
    // The start value lies outside the expected decibel range, so a failed lookup cannot pass as a
    // real volume.
    float db = 123.0f;
    EXPECT_TRUE(AudioMixer::main().GetFloat(param, db));
    return db;
  }
  Slider* music = nullptr;
  Slider* sfx = nullptr;
  AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, StartsFromTheStoredVolumesInDecibels) {
  engine->Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(music->value(), 1.0f);
  EXPECT_FLOAT_EQ(sfx->value(), 0.1f);
  EXPECT_NEAR(Db("MusicVolume"), 0.0f, 1e-4);
  EXPECT_NEAR(Db("SfxVolume"), -30.0f, 1e-4);
}

TEST_F(AudioManagerTest, EverySliderChangeWritesItsKeyAndTheMixer) {
  engine->Frame(1.0 / 60);
  // The level is 30 * log10(value): 0.1 gives -30 dB and 0.5 about -9.03 dB. Zero has no finite
  // logarithm, so it is pinned to -80 dB.
  const struct {
    float value;
    float db;
  } table[] = {{1.0f, 0.0f}, {0.1f, -30.0f}, {0.5f, 30.0f * std::log10(0.5f)}, {0.0f, -80.0f}};
  for (const auto& row : table) {
    music->SetValue(row.value);
    // The default of -1 is no slider value in the table, so a missing key shows up as a mismatch.
    EXPECT_FLOAT_EQ(store->GetFloat("MusicVol", -1.0f), row.value);
    EXPECT_NEAR(Db("MusicVolume"), row.db, 1e-3) << row.value;
    EXPECT_TRUE(std::isfinite(Db("MusicVolume")));
  }
  sfx->SetValue(0.25f);
  sfx->SetValue(0.75f);
  EXPECT_FLOAT_EQ(store->GetFloat("SfxVol", -1.0f), 0.75f);
}

}  // namespace
}  // namespace rk
