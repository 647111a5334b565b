/*
 * Plays clips through audio sources and reads back what the recording back end noted: clip,
 * source, volume, time, and whether the sound could be heard. The listener's pause, the mixer's
 * group volumes and the source's own fields together decide audibility, and a silenced play is
 * still recorded with its reason. Tests step the engine when clip length matters, since voices end
 * with time. One test also attaches a second back end, first directly and then behind the
 * recorder, to check what gets passed on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class AudioSourceTest : public AudioTest {};

TEST_F(AudioSourceTest, TwoOneShotsInOneFrameBothPlayAndOverlap) {
  AudioSource* sfx = MakeSource("Sfx");
  // A second one-shot must not replace the first, so both are recorded, and the source counts as
  // playing until they have run out. The clip lasts 1.0 second, hence the run of 1.1.
  sfx->PlayOneShot(crash);
  sfx->PlayOneShot(crash, 0.5f);
  EXPECT_EQ(recorder().Count("crash"), 2);
  ASSERT_EQ(recorder().sounds().size(), 2u);
  EXPECT_TRUE(recorder().sounds()[0].one_shot);
  EXPECT_EQ(recorder().sounds()[0].source, "Sfx");
  EXPECT_FLOAT_EQ(recorder().sounds()[1].volume, 0.5f);
  EXPECT_TRUE(sfx->isPlaying());
  Run(1.1);
  EXPECT_FALSE(sfx->isPlaying()) << "both ended after the clip's length";
  sfx->PlayOneShot(nullptr);
  EXPECT_EQ(recorder().sounds().size(), 2u) << "a missing clip plays nothing";
}

// The audible field is the expected result: false only when the listener is paused and the source
// does not ignore it.
struct PauseCase {
  const char* name;
  bool listener_paused;
  bool source_ignores_pause;
  bool audible;
};

TEST_F(AudioSourceTest, TheListenerPauseSilencesEverySourceThatDoesNotIgnoreIt) {
  const std::vector<PauseCase> cases = {
      {"not paused", false, false, true},
      {"not paused, ignoring", false, true, true},
      {"paused: a crash is not heard", true, false, false},
      {"paused: the counting tick is heard", true, true, true},
  };
  AudioSource* source = MakeSource("Source");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing per case makes index 0 the sound of this case.
    recorder().Clear();
    // Game code sets the static and plays in the same frame: the pause applies at once.
    AudioListener::pause = c.listener_paused;
    source->ignoreListenerPause = c.source_ignores_pause;
    source->PlayOneShot(counting);
    // A silenced sound must still appear in the list, otherwise there would be no entry whose
    // reason could be checked.
    ASSERT_EQ(recorder().sounds().size(), 1u);
    EXPECT_EQ(recorder().sounds()[0].audible, c.audible);
    EXPECT_EQ(recorder().WasPlayed("counting"), c.audible);
    // The final false widens the query to sounds nobody could hear; the shorter call above counts
    // audible ones alone.
    EXPECT_TRUE(recorder().WasPlayed("counting", RecordingAudioBackend::kEver, false));
    if (!c.audible) EXPECT_STREQ(recorder().sounds()[0].silent_because, "listener paused");
  }
}

TEST_F(AudioSourceTest, SilentBecauseMutedAtZeroOrThroughAGroupAtTheMinimum) {
  // The mixer parameter gets its own name here, separate from the group's: SetFloat uses
  // "MusicVol" while the source is routed to "Music".
  AudioMixer::main().ExposeGroupVolume("MusicVol", "Music");
  AudioSource* music_source = MakeSource("Music");
  music_source->outputAudioMixerGroup = "Music";
  AudioSource* sfx = MakeSource("Sfx");
  sfx->outputAudioMixerGroup = "SFX";
  ASSERT_TRUE(AudioMixer::main().SetFloat("MusicVol", -80.0f));
  music_source->PlayOneShot(crash);
  sfx->PlayOneShot(crash);
  // Mute is lifted again before the volume drops to 0, so each recorded sound has a single cause
  // of silence.
  sfx->mute = true;
  sfx->PlayOneShot(crash);
  sfx->mute = false;
  sfx->volume = 0.0f;
  sfx->PlayOneShot(crash);
  const auto& s = recorder().sounds();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_STREQ(s[0].silent_because, "group at minimum");
  EXPECT_TRUE(s[1].audible);
  EXPECT_STREQ(s[2].silent_because, "muted");
  EXPECT_STREQ(s[3].silent_because, "volume 0");
  // Only later sounds are affected: the first entry keeps its recorded reason, so a new one-shot
  // is needed to see the raised volume.
  ASSERT_TRUE(AudioMixer::main().SetFloat("MusicVol", -30.0f));
  music_source->PlayOneShot(crash);
  EXPECT_TRUE(recorder().sounds().back().audible) << "-30 dB is quiet, not silent";
}

TEST_F(AudioSourceTest, OwnVoicePlaysForTheClipLengthInRealTimeAndHoldsWhileTheListenerPauses) {
  AudioSource* s = MakeSource("Music", counting);  // 0.5 s
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Time::timeScale = 0.0f;  // a paused game does not slow sounds
  // The voice uses up 0.25 of its 0.5 seconds here, holds that position through the paused second,
  // and then passes its end in the last 0.3, at about 0.55 in all.
  Run(0.25);
  EXPECT_TRUE(s->isPlaying());
  AudioListener::pause = true;
  Run(1.0);
  EXPECT_TRUE(s->isPlaying()) << "held by the listener pause, not ended";
  EXPECT_NEAR(s->time(), 0.25f, 0.02f);
  AudioListener::pause = false;
  Run(0.3);
  EXPECT_FALSE(s->isPlaying());
  Time::timeScale = 1.0f;
}

TEST_F(AudioSourceTest, PlayOnAwakeLoopingPauseStopAndTheSourceBeingSwitchedOff) {
  AudioSource* horn = nullptr;
  {
    // The source wakes when this block closes, by which time clip and loop are set. Without the
    // scope it would wake before it had a clip to play.
    Engine::BuildScope scope(*engine);
    horn = engine->CreateObject("Horn")->AddComponent<AudioSource>();
    horn->clip = counting;
    horn->loop = true;
  }
  EXPECT_TRUE(horn->isPlaying()) << "play on awake";
  EXPECT_TRUE(recorder().sounds().back().loop);
  horn->gameObject().SetActive(false);
  EXPECT_FALSE(horn->isPlaying()) << "switching the object off stops it";
  horn->gameObject().SetActive(true);
  EXPECT_TRUE(horn->isPlaying()) << "and switching it on plays it again";
  // One play comes from waking and one from the reactivation.
  EXPECT_EQ(recorder().Count("counting"), 2);
  Run(2.0);
  EXPECT_TRUE(horn->isPlaying()) << "a loop goes on";
  horn->Pause();
  EXPECT_FALSE(horn->isPlaying());
  horn->UnPause();
  EXPECT_TRUE(horn->isPlaying());
  horn->Stop();
  EXPECT_FALSE(horn->isPlaying());
  horn->gameObject().SetActive(false);
  // The list still holds earlier sounds, so the check is that its size does not grow.
  const size_t before = recorder().sounds().size();
  horn->Play();
  horn->PlayOneShot(crash);
  EXPECT_EQ(recorder().sounds().size(), before) << "an inactive source plays nothing";
}

TEST_F(AudioSourceTest, ASourceBuiltInTheSameSceneCanBeStartedBeforeItsOwnWakeUp) {
  // The scope lasts to the end of the test, so Play is called and checked before the source has
  // woken.
  Engine::BuildScope scope(*engine);
  AudioSource* music_source = engine->CreateObject("Music")->AddComponent<AudioSource>();
  music_source->playOnAwake = false;
  music_source->clip = music;
  music_source->Play();  // as another component's Awake in the same build would
  EXPECT_TRUE(music_source->isPlaying());
  EXPECT_EQ(recorder().Count("music"), 1);
}

TEST_F(AudioSourceTest, FieldsByNameIncludingTheClip) {
  AudioSource* s = MakeSource("Music");
  const TypeInfo& t = *Registry::Find("AudioSource");
  // A clip is set by its name as text and resolved to the clip object the fixture created. An
  // unknown name fails and leaves the previous clip in place.
  EXPECT_TRUE(Registry::Set(s, t, "clip", std::string("music")).ok);
  EXPECT_EQ(s->clip, music);
  EXPECT_FALSE(Registry::Set(s, t, "clip", std::string("no such clip")).ok);
  EXPECT_EQ(s->clip, music);
  EXPECT_TRUE(Registry::Set(s, t, "volume", 0.65f).ok);
  EXPECT_TRUE(Registry::Call(*s, "Play").ok);
  EXPECT_EQ(std::get<bool>(Registry::Get(s, t, "isPlaying").value), true);
  EXPECT_EQ(std::get<std::string>(Registry::Get(s, t, "clip").value), "music");
  EXPECT_FLOAT_EQ(recorder().sounds().back().volume, 0.65f);
  // The pause flag is static, so it is set through the type alone with a null instance.
  EXPECT_TRUE(Registry::Set(nullptr, *Registry::Find("AudioListener"), "pause", true).ok);
  EXPECT_TRUE(AudioListener::pause);
}

// Counts what reaches a back end behind the recorder.
class CountingBackend : public AudioBackend {
 public:
  // Plays of both sorts share one counter, as the test asks only whether a sound got through.
  void Play(const AudioSourceState&, const AudioClip&, bool) override { ++plays; }
  void PlayOneShot(const AudioSourceState&, const AudioClip&, float) override { ++plays; }
  void Stop(AudioSourceId) override { ++stops; }
  void SetPaused(AudioSourceId, bool) override {}
  void UpdateSource(const AudioSourceState& s) override { last_volume = s.volume; }
  void SetListenerPaused(bool p) override { paused = p; }
  // The group arrives as a view, so its text is copied into a string that stays valid after the
  // call.
  void SetGroupGain(std::string_view group, float db) override { gains.emplace_back(group, db); }
  int plays = 0, stops = 0;
  // Starts at a value no source uses, so a missing update cannot pass for a real volume.
  float last_volume = -1.0f;
  bool paused = false;
  std::vector<std::pair<std::string, float>> gains;
};

TEST_F(AudioSourceTest, TheRecorderForwardsAndANewBackEndHearsTheCurrentMix) {
  AudioMixer::main().ExposeGroupVolume("SfxVol", "SFX");
  AudioMixer::main().SetFloat("SfxVol", -12.0f);
  AudioListener::pause = true;
  CountingBackend real;
  // The gain and the pause were set before this back end existed, so it has to be told the current
  // state when it is attached.
  Audio::SetBackend(&real);
  EXPECT_TRUE(real.paused);
  EXPECT_NE(std::find(real.gains.begin(), real.gains.end(), std::make_pair(std::string("SFX"), -12.0f)),
            real.gains.end());
  Audio::SetBackend(nullptr);
  AudioListener::pause = false;
  Audio::recorder().SetForward(&real);
  AudioSource* s = MakeSource("Sfx", crash);
  s->Play();
  // Assigning the field calls nothing on the back end; the frame that follows carries the new
  // value over.
  s->volume = 0.3f;
  engine->Frame(1.0 / 60.0);
  EXPECT_EQ(real.plays, 1);
  EXPECT_FALSE(real.paused) << "the lifted pause reached the real back end";
  EXPECT_FLOAT_EQ(real.last_volume, 0.3f)
      << "a volume written directly reaches the back end by the frame's end";
  s->Stop();
  EXPECT_EQ(real.stops, 1);
  EXPECT_EQ(recorder().Count("crash"), 1);
  // The forward target is a local of this test, so it must be detached before it goes out of
  // scope, or teardown could reach a destroyed object.
  Audio::recorder().SetForward(nullptr);
}

TEST_F(AudioSourceTest, QueriesSinceAGivenTime) {
  AudioSource* s = MakeSource("Sfx");
  s->PlayOneShot(crash);
  Run(1.0);
  // Taken a second after the first crash, so that sound falls outside the query. No frame runs
  // before the second crash, which therefore has exactly this time and shows that the lower limit
  // is inclusive.
  const double now = Time::realtimeAsDouble;
  EXPECT_TRUE(recorder().WasPlayed("crash"));
  EXPECT_FALSE(recorder().WasPlayed("crash", now));
  s->PlayOneShot(crash);
  EXPECT_TRUE(recorder().WasPlayed("crash", now));
  EXPECT_EQ(recorder().Last("crash")->real_time, now);
  EXPECT_EQ(recorder().Last("nothing"), nullptr);
}

}  // namespace
}  // namespace rk::testing
