// The SDL2_mixer back end on SDL's dummy driver (mixes into nothing, no sound card needed), and the clips
// it synthesises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio_sdl/clip_synth.h"
#include "platform/audio_sdl/sdl_audio_backend.h"

namespace rk {
namespace {

// No two entries may share a sound: the test below compares the number of distinct results with
// the size of this array, so a repeated name, or a second name for the same recipe, fails it.
const char* const kGameClips[] = {"first_gameplay_sound",
                                  "MainMenu",
                                  "endless",
                                  "clapping",
                                  "button_sound_clip",
                                  "checkpoint",
                                  "RimChange",
                                  "RimChanged",
                                  "EquipSound",
                                  "coin",
                                  "coindrop",
                                  "horn",
                                  "counting",
                                  "crash",
                                  "MagnetPick",
                                  "BoostPick",
                                  "tankfire",
                                  "Passengerpick",
                                  "carrespawn",
                                  "letterpick",
                                  "playerselect",
                                  "celeberation",
                                  "cry"};

TEST(ClipSynthTest, EveryClipOfTheGameHasItsOwnAudibleSound) {
  std::set<std::string> fingerprints;
  for (const char* name : kGameClips) {
    ASSERT_TRUE(HasSynthRecipe(name)) << name;
    const SynthClip c = SynthesizeClip(name, 22050);
    ASSERT_GT(c.samples.size(), 22050u / 50) << name;  // at least 20 ms
    float peak = 0.0f;
    double energy = 0.0;
    for (float s : c.samples) {
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    // The fingerprint is the sample count plus the energy in rounded thousandths. Clips of equal
    // length still differ if their energy does; two clips collide only when both numbers agree.
    fingerprints.insert(std::to_string(c.samples.size()) + ":" +
                        std::to_string(std::lround(energy * 1000.0)));
  }
  // The set drops duplicates, so a smaller size means that at least two clips came out alike.
  EXPECT_EQ(fingerprints.size(), std::size(kGameClips));
}

TEST(ClipSynthTest, MusicAndEnginesLoopAndOtherNamesGetADeterministicBlip) {
  for (const char* name : {"MainMenu", "first_gameplay_sound", "endless", "horn", "rikshaw"})
    EXPECT_TRUE(SynthesizeClip(name, 22050).loopable) << name;
  EXPECT_FALSE(SynthesizeClip("coin", 22050).loopable);
  EXPECT_FALSE(HasSynthRecipe("someone_elses_clip"));
  // A name without a recipe still yields samples, and they depend on the name: asking twice gives
  // identical ones, while clip_a and clip_b must differ.
  EXPECT_EQ(SynthesizeClip("someone_elses_clip", 22050).samples,
            SynthesizeClip("someone_elses_clip", 22050).samples);
  EXPECT_NE(SynthesizeClip("clip_a", 22050).samples, SynthesizeClip("clip_b", 22050).samples);
}

TEST(ClipSynthTest, TheScenesVehicleLoopsSoundAsTheirEnginesNotAsABlip) {
  const std::pair<const char*, const char*> cases[] = {
      {"rickshaw_engine", "rikshaw"}, {"truck_engine", "truck"}, {"tank_engine", "tank"},
      {"jet_engine", "jetclip"},      {"ufo_hum", "ufoclip"},    {"boost_loop", "boost"},
  };
  for (const auto& [scene_name, recipe] : cases) {
    EXPECT_TRUE(HasSynthRecipe(scene_name)) << scene_name;
    const SynthClip c = SynthesizeClip(scene_name, 22050);
    EXPECT_TRUE(c.loopable) << scene_name;
    // Sample for sample equality proves that the scene's name leads to the engine's own recipe; a
    // fallback blip derived from the scene's name would not match.
    EXPECT_EQ(c.samples, SynthesizeClip(recipe, 22050).samples) << scene_name;
  }
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before open(), because SDL reads this variable when its audio
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = std::make_unique<SdlAudioBackend>();
    if (!backend->open()) GTEST_SKIP() << "no SDL audio, not even the dummy driver";
  }
  // Each state carries the same name, so only the id tells the sources apart in the channel counts
  // below.
  AudioSourceState Source(AudioSourceId id, const char* group, bool ignore_pause = false) {
    AudioSourceState s;
    s.source = id;
    s.name = "src";
    s.group = group;
    s.ignoreListenerPause = ignore_pause;
    return s;
  }
  std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioTest, OneShotsOverlapAndStopEndsEveryVoiceOfTheSource) {
  const AudioClip* coin = AudioClip::Create("coin", 0.35f);
  const AudioClip* music = AudioClip::Create("MainMenu", 8.0f);
  backend->Play(Source(1, "Music"), *music, true);
  backend->PlayOneShot(Source(2, "SFX"), *coin, 1.0f);
  backend->PlayOneShot(Source(2, "SFX"), *coin, 1.0f);
  // One music voice and two coins: a second one-shot of the same source adds a voice instead of
  // replacing the first.
  EXPECT_EQ(backend->SoundingChannels(), 3);
  // Both coins belong to source 2, so one call takes the count from 3 to 1 and leaves the music
  // alone.
  backend->Stop(2);
  EXPECT_EQ(backend->SoundingChannels(), 1);
  backend->Play(Source(1, "Music"), *music, true);  // replaces its own voice
  EXPECT_EQ(backend->SoundingChannels(), 1);
}

TEST_F(SdlAudioTest, TheListenerPauseHoldsAllButTheSourcesThatIgnoreIt) {
  const AudioClip* horn = AudioClip::Create("horn", 0.5f);
  const AudioClip* tick = AudioClip::Create("counting", 0.05f);
  // The sounds here are all started as loops, even the 0.05 s tick, so no voice can run out
  // between two counts and only the calls under test change them.
  backend->Play(Source(1, "SFX"), *horn, true);
  backend->SetListenerPaused(true);
  EXPECT_EQ(backend->SoundingChannels(), 0);
  backend->Play(Source(2, "SFX", true), *tick, true);
  backend->Play(Source(3, "SFX"), *horn, true);  // started while paused: held from the start
  // Held voices do not count as sounding, so this is source 2 alone, the one that ignores the
  // listener's pause.
  EXPECT_EQ(backend->SoundingChannels(), 1);
  backend->SetListenerPaused(false);
  EXPECT_EQ(backend->SoundingChannels(), 3);
  // A source's own pause is separate from the listener's: with the listener running again, source
  // 1 is held by itself and 3 becomes 2.
  backend->SetPaused(1, true);
  EXPECT_EQ(backend->SoundingChannels(), 2);
  backend->SetGroupGain("SFX", -80.0f);  // silent but still playing
  EXPECT_EQ(backend->SoundingChannels(), 2);
  backend->SourceDestroyed(2);
  // Source 2 is gone and source 1 is still paused, which leaves source 3, playing at -80 dB.
  EXPECT_EQ(backend->SoundingChannels(), 1);
}

}  // namespace
}  // namespace rk
