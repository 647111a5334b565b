// Every looping sound a scene builds has a synthesised recipe: a name without one plays a short blip,
// which a looping source repeats every quarter second for as long as it plays.
#include <gtest/gtest.h>

#include <string>

#include "endless/car_controls.h"
#include "platform/audio/audio_source.h"
#include "platform/audio_sdl/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/game_harness.h"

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

}  // namespace
}  // namespace rk
