#pragma once
// The game's sounds, synthesised at start-up (the game ships no audio files): every clip name the game
// plays has a short recipe of its own (clicks, coins, crash, horn, counting tick, engine loops, three
// music loops); any other name gets a blip whose pitch comes from the name, so it is still told apart.
#include <span>
#include <string_view>
#include <vector>

namespace rk {

struct SynthClip {
  std::vector<float> samples;  // mono, -1..1, at the rate asked for
  bool loopable = false;       // written to loop without a click (engines, horns, music)
};

// The names with a recipe of their own. The scenes' names of the vehicle loops ("rickshaw_engine",
// "truck_engine", "tank_engine", "jet_engine", "ufo_hum", "boost_loop") sound as the matching recipe.
std::span<const std::string_view> SynthesizedClipNames();
bool HasSynthRecipe(std::string_view name);  // also true for those names

// Deterministic: the same name and rate give the same samples.
SynthClip SynthesizeClip(std::string_view name, int sample_rate);

}  // namespace rk
