// Every looping sound a scene builds has a synthesised recipe: a name without one plays a short blip,
// which a looping source repeats every quarter second for as long as it plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "endless/car_controls.h"
#include "platform/audio/audio_source.h"
#include "platform/audio_sdl/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rk {
namespace {

TEST(SceneSoundsTest, EveryLoopOfTheEndlessRunHasARecipe) {
  log::set_quiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("rk-scene-sounds-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    HostOptions o;
    o.headless = true;
    o.quiet = true;
    o.scene = "3";
    o.data_dir = dir.string();
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.Frame(1.0 / 60.0);
    int loops = 0;
    for (const GameObject* obj : app.engine().objects())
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
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rk
