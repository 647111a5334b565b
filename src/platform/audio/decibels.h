#pragma once
// Volume slider values and mixer gains. The game sets a mixer parameter to 30 × log10(v) decibels for a
// slider value v (1 → 0 dB, 0.1 → -30 dB). A slider at 0 would give minus infinity; the mixer's minimum,
// -80 dB, is silence, and no gain below it (or a non-number) is ever passed on.
namespace rk {

inline constexpr float kMixerMinimumDb = -80.0f;
inline constexpr float kMixerMaximumDb = 20.0f;

// 30 × log10(v), clamped to [-80, 0] (v ≤ 0, tiny values and non-numbers give -80).
float LinearToDecibels(float v);
// A gain in decibels clamped to the mixer's range [-80, 20]; non-numbers give -80.
float ClampMixerDb(float decibels);
// The linear amplitude of a mixer gain: 10^(dB / 20), and exactly 0 at or below the minimum.
float DecibelsToAmplitude(float decibels);

}  // namespace rk
