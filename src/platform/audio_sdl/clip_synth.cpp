/*
 * Generates sound clips from arithmetic alone: a name and a sample rate go in, samples come out.
 * SynthesizeClip resolves an alias, finds the recipe of that name and runs it; the recipe makes a
 * Synth of fixed length, mixes tones and noise bursts into its buffer by start time, and ends with
 * Finish, which limits the sum and moves the buffer out. A name without a recipe still gets a
 * sound, a blip derived from its characters. No generator state is shared between calls, so the
 * same name and rate give the same samples.
 */
#include "platform/audio_sdl/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace rk {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

enum class Wave { Sine, Square, Saw, Triangle };

// A mono buffer with the few generators the recipes are made of.
class Synth {
 public:
  // The length is fixed here. Tone and Noise drop what falls past the end, so a recipe has to
  // reserve room for its last voice.
  Synth(int rate, float seconds)
      : rate_(rate), out_(static_cast<size_t>(std::max(0.0f, seconds) * rate), 0.0f) {}

  // A tone from f0 to f1 Hz (exponential glide) with a short attack and an exponential decay (`decay` is
  // the time constant in seconds; 0 holds the level).
  void Tone(float start, float length, float f0, float f1, Wave wave, float amp, float decay = 0.0f,
            float attack = 0.004f, float vibrato_hz = 0.0f, float vibrato_depth = 0.0f) {
    const size_t a = Index(start), n = Index(length);
    // Also keeps the 1 / n below from dividing by zero.
    if (n == 0) return;
    // Per-sample factors instead of pow/exp per sample: synthesis runs at start-up and must be quick.
    const double glide = std::pow(static_cast<double>(f1) / f0, 1.0 / static_cast<double>(n));
    // The level falls to 1/e, about 0.37, after `decay` seconds: at 48000 Hz a decay of 0.05 spans
    // 2400 samples, so each sample is multiplied by exp(-1/2400).
    const float fall = decay > 0.0f ? std::exp(-1.0f / (decay * static_cast<float>(rate_))) : 1.0f;
    // f is multiplied by `glide` once per sample and so arrives at f1 after n steps. This is a
    // ratio, so f0 must not be 0 and both ends need the same sign.
    double f = f0, phase = 0.0;
    float level = 1.0f;
    const float inv_rate = 1.0f / static_cast<float>(rate_);
    for (size_t i = 0; i < n && a + i < out_.size(); ++i) {
      const float t = static_cast<float>(i) * inv_rate;
      double fi = f;
      // Vibrato bends a copy of the frequency; applied to f itself it would pile up in the glide.
      // A depth of 0.02 swings the pitch 2% either way.
      if (vibrato_depth > 0.0f) fi *= 1.0 + vibrato_depth * std::sin(kTau * vibrato_hz * t);
      // Phase is summed step by step rather than computed as frequency × time, which keeps the
      // wave continuous while the pitch moves.
      phase += fi * inv_rate;
      // Shape expects a phase within one cycle, from 0 up to 1.
      phase -= std::floor(phase);
      f *= glide;
      // An attack of 0 starts at full level, which the steady loops use to avoid a fade-in at each
      // repeat.
      float env = level * std::min(1.0f, attack > 0.0f ? t / attack : 1.0f);
      level *= fall;
      // A 5 ms release at the end avoids a click.
      env *= std::min(1.0f, (length - t) / 0.005f);
      out_[a + i] += amp * env * Shape(wave, static_cast<float>(phase));
    }
  }

  // White noise through a one-pole low-pass (`brightness` 0..1), decaying like Tone.
  void Noise(float start, float length, float amp, float decay, float brightness) {
    const size_t a = Index(start), n = Index(length);
    const float fall = decay > 0.0f ? std::exp(-1.0f / (decay * static_cast<float>(rate_))) : 1.0f;
    const float inv_rate = 1.0f / static_cast<float>(rate_);
    float lp = 0.0f, level = 1.0f;
    for (size_t i = 0; i < n && a + i < out_.size(); ++i) {
      const float t = static_cast<float>(i) * inv_rate;
      // Moves lp by the fraction `brightness` towards each new noise sample: 1 would pass the
      // noise unchanged, while the engines' 0.08 leaves mostly a low rumble.
      lp += brightness * (NextNoise() - lp);
      // A 2 ms rise and a 5 ms release overlap in very short bursts: the 6 ms click of
      // button_sound_clip gets at most 0.8 of its level, 2 ms in, even before the decay.
      float env = level * std::min(1.0f, t / 0.002f) * std::min(1.0f, (length - t) / 0.005f);
      level *= fall;
      out_[a + i] += amp * env * lp;
    }
  }

  SynthClip Finish(bool loopable) {
    // Soft limit so stacked voices never wrap.
    for (float& s : out_) s = std::tanh(s);
    // The buffer is moved out, so Finish has to be the last call on a Synth.
    return {std::move(out_), loopable};
  }
  float seconds() const { return static_cast<float>(out_.size()) / rate_; }

 private:
  // Negative times become 0 and fractions of a sample are cut off.
  size_t Index(float seconds) const { return static_cast<size_t>(std::max(0.0f, seconds) * rate_); }
  static float Shape(Wave w, float p) {
    switch (w) {
      case Wave::Sine:
        return std::sin(kTau * p);
      case Wave::Square:
        return p < 0.5f ? 0.6f : -0.6f;
      case Wave::Saw:
        return (2.0f * p - 1.0f) * 0.7f;
      case Wave::Triangle:
        // Starts at its peak: p 0 gives 1, 0.25 gives 0, 0.5 gives -1.
        return 4.0f * std::abs(p - 0.5f) - 1.0f;
    }
    return 0.0f;
  }
  // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. Its
  // seed is the same in each Synth, so a clip's noise does not change between runs.
  float NextNoise() {
    noise_ = noise_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; divided by 2^23 and shifted they cover -1 up to just
    // below 1.
    return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
  }

  int rate_;
  std::vector<float> out_;
  uint32_t noise_ = 0x12345u;
};

// Twelve semitones double the frequency: 0 is 440 Hz, 3 about 523 Hz, -12 is 220 Hz.
float Note(int semitones_from_a4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

// A short loop: a bass line, a chord pad and a melody over `bars` bars of 4 beats. Each tune differs in
// key, tempo, waveform and melody.
SynthClip Tune(int rate, int root, float bpm, const std::array<int, 4>& chords,
               const std::array<int, 16>& melody, Wave lead, int bars) {
  // At 112 bpm a beat lasts 0.536 s, so four bars of four beats give a loop of about 8.6 s.
  const float beat = 60.0f / bpm;
  Synth s(rate, beat * 4.0f * static_cast<float>(bars));
  for (int bar = 0; bar < bars; ++bar) {
    const int chord = chords[static_cast<size_t>(bar % 4)];
    const float t0 = static_cast<float>(bar) * beat * 4.0f;
    for (int b = 0; b < 4; ++b) {
      // The bass sits two octaves below the chord and jumps up a fifth on every second beat: root
      // 0 with chord 0 alternates between 110 and about 165 Hz.
      const float f = Note(root + chord - 24 + (b % 2 ? 7 : 0));
      s.Tone(t0 + static_cast<float>(b) * beat, beat * 0.9f, f, f, Wave::Triangle, 0.30f, beat * 0.8f);
    }
    // The pad is a major triad on whatever chord the bar has, held for the whole bar with a slow
    // 50 ms attack.
    for (int interval : {0, 4, 7}) {
      const float f = Note(root + chord + interval - 12);
      s.Tone(t0, beat * 4.0f, f, f, Wave::Sine, 0.07f, 0.0f, 0.05f);
    }
    for (int step = 0; step < 8; ++step) {
      // Eight half-beat steps per bar use up the 16 melody entries in two bars; bar 1 starts at
      // entry 8 and bar 2 is back at entry 0.
      const int m = melody[static_cast<size_t>((bar * 8 + step) % 16)];
      // Negative entries are rests, so a melody cannot reach below its root.
      if (m < 0) continue;
      const float f = Note(root + m);
      s.Tone(t0 + static_cast<float>(step) * beat * 0.5f, beat * 0.45f, f, f, lead, 0.16f, beat * 0.35f);
    }
    // A short tick halfway between beats.
    for (int b = 0; b < 4; ++b)
      s.Noise(t0 + static_cast<float>(b) * beat + beat * 0.5f, 0.05f, 0.10f, 0.015f, 0.9f);
  }
  return s.Finish(true);
}

// An engine: a pulse train at `hz` with its harmonics, steady so it loops.
SynthClip Engine(int rate, float hz, float seconds, Wave wave, float rumble) {
  Synth s(rate, seconds);
  // With a whole number for `hz` and a length of one second, the tone and its 7 Hz vibrato both
  // complete whole cycles, so the phase at the end meets the start. Changing either to a fraction
  // would break that.
  s.Tone(0, seconds, hz, hz, wave, 0.35f, 0.0f, 0.0f, 7.0f, 0.02f);
  s.Tone(0, seconds, hz * 2.0f, hz * 2.0f, Wave::Sine, 0.15f, 0.0f, 0.0f);
  s.Noise(0, seconds, rumble, 0.0f, 0.08f);
  return s.Finish(true);
}

// `make` is a plain function pointer, so the recipe lambdas must not capture anything.
struct Recipe {
  std::string_view name;
  SynthClip (*make)(int rate);
};

// The size must match the number of entries: a surplus entry fails to compile, but a missing one
// compiles and leaves a recipe with a null `make`. Names are compared exactly, including case and
// spelling.
const std::array<Recipe, 31> kRecipes{{
    {"button_sound_clip",
     [](int r) {
       Synth s(r, 0.08f);
       s.Noise(0, 0.006f, 0.5f, 0.002f, 0.9f);
       s.Tone(0, 0.07f, 1400, 1100, Wave::Sine, 0.5f, 0.02f);
       return s.Finish(false);
     }},
    {"coin",
     [](int r) {
       Synth s(r, 0.35f);
       // The second note starts as the first ends and lies five semitones higher, about 988 Hz and
       // then 1319 Hz.
       s.Tone(0, 0.07f, Note(14), Note(14), Wave::Square, 0.35f, 0.05f);
       s.Tone(0.07f, 0.28f, Note(19), Note(19), Wave::Square, 0.35f, 0.09f);
       return s.Finish(false);
     }},
    {"coindrop",
     [](int r) {
       Synth s(r, 0.5f);
       // Semitones 19, 14, 9 and 4: each note starts before the previous one has ended, and the
       // last ends at 0.42 s, inside the buffer.
       for (int i = 0; i < 4; ++i)
         s.Tone(0.1f * static_cast<float>(i), 0.12f, Note(19 - 5 * i), Note(19 - 5 * i), Wave::Square, 0.3f,
                0.05f);
       return s.Finish(false);
     }},
    {"crash",
     [](int r) {
       Synth s(r, 0.8f);
       // The layers' levels add up to 1.9 and rely on the soft limit in Finish, which brings 1.9
       // down to about 0.96.
       s.Noise(0, 0.8f, 0.9f, 0.18f, 0.5f);
       s.Tone(0, 0.5f, 90, 35, Wave::Sine, 0.7f, 0.15f);
       s.Noise(0.05f, 0.4f, 0.3f, 0.08f, 0.95f);
       return s.Finish(false);
     }},
    {"horn",
     [](int r) {
       Synth s(r, 0.5f);  // 200 and 250 cycles: loops cleanly
       s.Tone(0, 0.5f, 400, 400, Wave::Square, 0.25f, 0.0f, 0.0f);
       s.Tone(0, 0.5f, 500, 500, Wave::Square, 0.25f, 0.0f, 0.0f);
       return s.Finish(true);
     }},
    {"counting",
     [](int r) {
       Synth s(r, 0.05f);
       s.Tone(0, 0.05f, 1900, 1900, Wave::Sine, 0.5f, 0.012f, 0.001f);
       return s.Finish(false);
     }},
    {"checkpoint",
     [](int r) {
       Synth s(r, 0.55f);
       // A rising major arpeggio: C5, E5, G5 and C6.
       const int notes[] = {3, 7, 10, 15};
       for (int i = 0; i < 4; ++i)
         s.Tone(0.09f * static_cast<float>(i), 0.25f, Note(notes[i]), Note(notes[i]), Wave::Triangle, 0.35f,
                0.12f);
       return s.Finish(false);
     }},
    {"RimChange",
     [](int r) {
       Synth s(r, 0.35f);
       for (int i = 0; i < 6; ++i) s.Noise(0.05f * static_cast<float>(i), 0.03f, 0.6f, 0.008f, 0.7f);
       return s.Finish(false);
     }},
    {"RimChanged",
     [](int r) {
       Synth s(r, 0.45f);
       s.Noise(0, 0.02f, 0.6f, 0.006f, 0.8f);
       s.Tone(0.02f, 0.42f, Note(22), Note(22), Wave::Sine, 0.4f, 0.15f);
       return s.Finish(false);
     }},
    {"EquipSound",
     [](int r) {
       Synth s(r, 0.3f);
       s.Tone(0, 0.25f, 200, 800, Wave::Saw, 0.3f, 0.1f);
       // The burst starts just before the rising tone ends, so the two join without a gap.
       s.Noise(0.24f, 0.05f, 0.4f, 0.01f, 0.8f);
       return s.Finish(false);
     }},
    {"MagnetPick",
     [](int r) {
       Synth s(r, 0.4f);
       s.Tone(0, 0.4f, 600, 1200, Wave::Sine, 0.45f, 0.25f, 0.004f, 30.0f, 0.08f);
       return s.Finish(false);
     }},
    {"BoostPick",
     [](int r) {
       Synth s(r, 0.55f);
       s.Tone(0, 0.5f, 150, 900, Wave::Saw, 0.3f, 0.3f);
       s.Noise(0, 0.55f, 0.35f, 0.3f, 0.3f);
       return s.Finish(false);
     }},
    {"tankfire",
     [](int r) {
       Synth s(r, 0.6f);
       s.Noise(0, 0.6f, 1.0f, 0.12f, 0.35f);
       s.Tone(0, 0.45f, 80, 38, Wave::Sine, 0.8f, 0.14f);
       return s.Finish(false);
     }},
    {"Passengerpick",
     [](int r) {
       Synth s(r, 0.55f);
       s.Tone(0, 0.25f, Note(10), Note(10), Wave::Sine, 0.45f, 0.12f);
       s.Tone(0.22f, 0.33f, Note(7), Note(7), Wave::Sine, 0.45f, 0.15f);
       return s.Finish(false);
     }},
    {"carrespawn",
     [](int r) {
       Synth s(r, 0.65f);
       const int notes[] = {3, 7, 10, 15, 19};
       for (int i = 0; i < 5; ++i)
         s.Tone(0.06f * static_cast<float>(i), 0.35f, Note(notes[i]), Note(notes[i]), Wave::Triangle, 0.28f,
                0.15f, 0.004f, 9.0f, 0.01f);
       return s.Finish(false);
     }},
    {"letterpick",
     [](int r) {
       Synth s(r, 0.35f);
       const float f[] = {1760, 2093, 2637};
       for (int i = 0; i < 3; ++i)
         s.Tone(0.05f * static_cast<float>(i), 0.2f, f[i], f[i], Wave::Sine, 0.3f, 0.06f);
       return s.Finish(false);
     }},
    {"playerselect",
     [](int r) {
       Synth s(r, 0.4f);
       s.Tone(0, 0.12f, Note(-2), Note(-2), Wave::Square, 0.3f, 0.08f);
       s.Tone(0.12f, 0.28f, Note(3), Note(3), Wave::Square, 0.3f, 0.12f);
       return s.Finish(false);
     }},
    {"celeberation",
     [](int r) {
       Synth s(r, 1.4f);
       const int notes[] = {3, 7, 10, 15};
       // The last note is held for 0.8 s, from 0.45 to 1.25 s, under the noise bursts that begin
       // at 0.6 s.
       for (int i = 0; i < 4; ++i)
         s.Tone(0.15f * static_cast<float>(i), i == 3 ? 0.8f : 0.2f, Note(notes[i]), Note(notes[i]),
                Wave::Saw, 0.3f, 0.3f);
       for (int i = 0; i < 10; ++i) s.Noise(0.6f + 0.08f * static_cast<float>(i), 0.05f, 0.35f, 0.012f, 0.9f);
       return s.Finish(false);
     }},
    {"clapping",
     [](int r) {
       Synth s(r, 2.0f);
       for (int i = 0; i < 28; ++i) {
         // The second term shifts the claps off an even beat in a fixed pattern: the first four
         // start at 0, 0.096, 0.192 and 0.223 s.
         const float t = 0.07f * static_cast<float>(i) + 0.013f * static_cast<float>((i * 7) % 5);
         s.Noise(t, 0.06f, 0.45f, 0.012f, 0.85f);
       }
       return s.Finish(false);
     }},
    {"cry",
     [](int r) {
       Synth s(r, 0.95f);
       s.Tone(0, 0.95f, 700, 340, Wave::Triangle, 0.45f, 0.6f, 0.03f, 6.0f, 0.04f);
       return s.Finish(false);
     }},
    // Engine and vehicle loops of the lane runner.
    {"rikshaw", [](int r) { return Engine(r, 55.0f, 1.0f, Wave::Square, 0.08f); }},
    {"truck", [](int r) { return Engine(r, 40.0f, 1.0f, Wave::Saw, 0.12f); }},
    {"tank", [](int r) { return Engine(r, 30.0f, 1.0f, Wave::Square, 0.2f); }},
    {"jetclip",
     [](int r) {
       Synth s(r, 1.0f);
       // A decay of 0 holds the level, which a loop needs to sound even.
       s.Noise(0, 1.0f, 0.8f, 0.0f, 0.6f);
       s.Tone(0, 1.0f, 900, 900, Wave::Sine, 0.08f, 0.0f, 0.0f);
       return s.Finish(true);
     }},
    {"ufoclip",
     [](int r) {
       Synth s(r, 1.0f);
       // The pitch wavers between 225 and 375 Hz, four whole swings per loop.
       s.Tone(0, 1.0f, 300, 300, Wave::Sine, 0.4f, 0.0f, 0.0f, 4.0f, 0.25f);
       return s.Finish(true);
     }},
    {"boost", [](int r) { return Engine(r, 80.0f, 1.0f, Wave::Saw, 0.3f); }},
    {"danger",
     [](int r) {
       Synth s(r, 1.0f);
       s.Tone(0, 0.5f, 880, 880, Wave::Square, 0.3f, 0.0f);
       s.Tone(0.5f, 0.5f, 660, 660, Wave::Square, 0.3f, 0.0f);
       return s.Finish(true);
     }},
    {"repair",
     [](int r) {
       Synth s(r, 1.0f);
       // Bursts come every 0.125 s, the last at 0.875 s, so the rhythm carries on evenly when the
       // loop restarts.
       for (int i = 0; i < 8; ++i) s.Noise(0.125f * static_cast<float>(i), 0.05f, 0.5f, 0.01f, 0.6f);
       s.Tone(0, 1.0f, 220, 220, Wave::Saw, 0.08f, 0.0f);
       return s.Finish(true);
     }},
    // Music loops.
    {"MainMenu",
     [](int r) {
       // After the rate come the root in semitones from A4, the tempo, one chord offset per bar,
       // and the melody relative to the root.
       return Tune(r, 0, 112, {0, 5, 7, 5}, {12, -1, 16, 19, 17, 16, 14, -1, 12, 14, 16, -1, 19, 17, 16, 14},
                   Wave::Triangle, 4);
     }},
    {"first_gameplay_sound",
     [](int r) {
       return Tune(r, -3, 124, {0, 8, 3, 10},
                   {12, 15, 19, 15, 17, 15, 12, -1, 10, 12, 15, 17, 19, -1, 17, 15}, Wave::Square, 4);
     }},
    {"endless",
     [](int r) {
       return Tune(r, 2, 140, {0, 3, 8, 7}, {7, 10, 12, 14, 12, 10, 7, 5, 7, -1, 14, 15, 14, 12, 10, 12},
                   Wave::Saw, 4);
     }},
}};

// Names the scenes give the vehicle loops and the garage's clicks, and the recipe each one sounds as.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kAliases{{
    {"rickshaw_engine", "rikshaw"},
    {"truck_engine", "truck"},
    {"tank_engine", "tank"},
    {"jet_engine", "jetclip"},
    {"ufo_hum", "ufoclip"},
    {"boost_loop", "boost"},
    {"garage_click", "button_sound_clip"},
    {"garage_click_short", "button_sound_clip"},
}};

// Aliases are looked up once, not chained, so each must name a recipe directly. Other names come
// back unchanged.
std::string_view RecipeName(std::string_view name) {
  for (const auto& [alias, recipe] : kAliases)
    if (alias == name) return recipe;
  return name;
}

std::array<std::string_view, kRecipes.size()> MakeNames() {
  std::array<std::string_view, kRecipes.size()> n{};
  for (size_t i = 0; i < kRecipes.size(); ++i) n[i] = kRecipes[i].name;
  return n;
}

}  // namespace

std::span<const std::string_view> SynthesizedClipNames() {
  // Built on the first call and kept for the rest of the program, so the returned span stays
  // valid. Aliases are not listed, though HasSynthRecipe accepts them.
  static const auto names = MakeNames();
  return names;
}

bool HasSynthRecipe(std::string_view name) {
  name = RecipeName(name);
  return std::any_of(kRecipes.begin(), kRecipes.end(), [&](const Recipe& r) { return r.name == name; });
}

SynthClip SynthesizeClip(std::string_view name, int sample_rate) {
  // The floor keeps a zero or negative rate out of the per-sample divisions.
  sample_rate = std::max(8000, sample_rate);
  for (const Recipe& r : kRecipes)
    if (r.name == RecipeName(name)) return r.make(sample_rate);
  // Any other clip: a two-note blip pitched by the name's hash.
  uint32_t h = 2166136261u;
  // An FNV-1a hash; the cast keeps characters above 127 from being sign-extended, which would make
  // the result depend on the platform's char.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  Synth s(sample_rate, 0.25f);
  // One of 24 semitones from 440 to about 1661 Hz, so different names can share a pitch.
  const float f = Note(static_cast<int>(h % 24u));
  s.Tone(0, 0.1f, f, f, Wave::Triangle, 0.35f, 0.05f);
  // 1.5 times the frequency is a fifth higher: 440 Hz is followed by 660 Hz.
  s.Tone(0.1f, 0.15f, f * 1.5f, f * 1.5f, Wave::Triangle, 0.3f, 0.06f);
  return s.Finish(false);
}

}  // namespace rk
