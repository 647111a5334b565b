// Every looping sound a scene builds has a synthesised recipe: a name without one plays a short blip,
// which a looping source repeats every quarter second for as long as it plays. And no cue of the endless
// run starts again on its source before it has played through: a loop restarted, or a cue fired again
// sooner than its own length, is heard as a stutter.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/autopilot.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio_sdl/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"

namespace rk {
namespace {

TEST(SceneSoundsTest, EveryLoopOfTheEndlessRunHasARecipe) {
  log::set_quiet(true);
  {
    support::GameHarness game(support::HeadlessOptions("", "3"));
    ASSERT_TRUE(game.started());
    game.Frames(1);
    int loops = 0;
    for (const GameObject* obj : game.engine().objects())
      for (const auto& c : obj->components())
        if (const auto* s = dynamic_cast<const AudioSource*>(c.get()); s && s->loop && s->clip) {
          ++loops;
          EXPECT_TRUE(HasSynthRecipe(s->clip->name)) << obj->name << ": " << s->clip->name;
        }
    EXPECT_GT(loops, 2);
    const CarControls* car = CarControls::instance;
    ASSERT_NE(car, nullptr);
    for (const AudioClip* clip : {car->tank, car->truck, car->rikshaw, car->ufoclip, car->jetclip}) {
      ASSERT_NE(clip, nullptr);
      EXPECT_TRUE(HasSynthRecipe(clip->name)) << clip->name;
    }
  }
}

// Watches each source's own voice: a clip started again on it (Play, which begins the clip anew) before it
// has played through, with no stop in between, is a stutter. One-shots are extra voices that layer (a row
// of coins, a pile-up of hits) and cut nothing; they are counted, not judged.
class RepeatWatch : public AudioBackend {
 public:
  struct Stutter {
    std::string source, clip;
    double at = 0.0, period = 0.0, length = 0.0;
  };

  void Play(const AudioSourceState& s, const AudioClip& clip, bool loop) override {
    Start(s, clip, loop ? "loop" : "cue");
  }
  void PlayOneShot(const AudioSourceState&, const AudioClip&, float) override { ++starts_; }
  void Stop(AudioSourceId source) override {
    for (auto it = last_.lower_bound({source, nullptr}); it != last_.end() && it->first.first == source;)
      it = last_.erase(it);
  }
  void SetPaused(AudioSourceId, bool) override {}
  void UpdateSource(const AudioSourceState&) override {}
  void SetListenerPaused(bool) override {}
  void SetGroupGain(std::string_view, float) override {}

  const std::vector<Stutter>& stutters() const { return stutters_; }
  int starts() const { return starts_; }

 private:
  void Start(const AudioSourceState& s, const AudioClip& clip, const char* kind) {
    ++starts_;
    const double now = Time::realtimeAsDouble;
    const auto key = std::make_pair(s.source, &clip);
    if (const auto it = last_.find(key); it != last_.end()) {
      const double period = now - it->second;
      // One frame of slack: a cue timed to its own length may land a frame early.
      if (period + 1.0 / 60.0 < clip.length)
        stutters_.push_back({std::string(s.name) + " (" + kind + ")", clip.name, now, period, clip.length});
    }
    last_[key] = now;
  }

  std::map<std::pair<AudioSourceId, const AudioClip*>, double> last_;
  std::vector<Stutter> stutters_;
  int starts_ = 0;
};

TEST(SceneSoundsTest, NoCueOfTheEndlessRunRepeatsSoonerThanItsLength) {
  log::set_quiet(true);
  RepeatWatch watch;
  AutopilotSettings settings;
  settings.revivesPerRun = -1;
  settings.lookAheadSeconds = 0.3f;  // a careless driver: crashes and revives are part of the run
  Autopilot pilot(settings);
  {
    support::GameHarness game(support::HeadlessOptions("", "3"), {&pilot});
    ASSERT_TRUE(game.started());
    Audio::recorder().SetForward(&watch);
    for (int i = 0; i < 1200 && !Endlessgameplaymanger::instance->stargame; ++i) game.Frames(1);
    ASSERT_TRUE(Endlessgameplaymanger::instance->stargame);
    CarSpawner::instance->truckORtankstate_Traffic();
    game.Frames(60 * 60);
    Audio::recorder().SetForward(nullptr);
    EXPECT_GT(pilot.counters().revives, 0u) << "the run should hold a crash and a revive";
  }
  EXPECT_GT(watch.starts(), 10);
  std::ostringstream found;
  for (const auto& s : watch.stutters())
    found << "at " << s.at << " s " << s.source << ": " << s.clip << " again after " << s.period
          << " s, lasts " << s.length << " s\n";
  EXPECT_TRUE(watch.stutters().empty()) << found.str();
}

}  // namespace
}  // namespace rk
