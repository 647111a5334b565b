/*
 * Converts slider values and mixer gains; sliders use 30 dB per decade but amplitudes 20, so 0.1
 * becomes -30 dB and then an amplitude of 0.032.
 */
#include "platform/audio/decibels.h"

#include <algorithm>
#include <cmath>

namespace rk {

float LinearToDecibels(float v) {
  if (std::isnan(v) || v <= 0.0f) return kMixerMinimumDb;
  if (std::isinf(v)) return 0.0f;
  return std::clamp(30.0f * std::log10(v), kMixerMinimumDb, 0.0f);
}

float ClampMixerDb(float decibels) {
  // std::clamp would pass a NaN through.
  if (std::isnan(decibels)) return kMixerMinimumDb;
  return std::clamp(decibels, kMixerMinimumDb, kMixerMaximumDb);
}

float DecibelsToAmplitude(float decibels) {
  const float db = ClampMixerDb(decibels);
  if (db <= kMixerMinimumDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace rk
