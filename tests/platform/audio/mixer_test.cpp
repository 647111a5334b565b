/*
 * Checks the decibel conversions on their own, then follows a mixer parameter from its exposed
 * name to the gain of its group. A value given to SetFloat is clamped and stored, and the same
 * gain has to show up in GetFloat and in the recording back end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio_fixture.h"
#include "platform/audio/decibels.h"

namespace rk::testing {
namespace {

TEST(Decibels, SliderValuesMapToTheGamesFormulaAndNeverBelowTheMinimum) {
  const float inf = std::numeric_limits<float>::infinity();
  // The curve is 30 * log10(v), held between the minimum and 0 dB: 1e-9 would give -270 and lands
  // on the minimum, 2.0 would give about 9 and lands on 0.
  const std::vector<std::pair<float, float>> cases = {
      {1.0f, 0.0f},
      {0.1f, -30.0f},
      {0.5f, 30.0f * std::log10(0.5f)},
      {0.01f, -60.0f},
      {0.0f, kMixerMinimumDb},
      {1e-9f, kMixerMinimumDb},
      {-0.5f, kMixerMinimumDb},
      {std::nanf(""), kMixerMinimumDb},
      {2.0f, 0.0f},
      {inf, 0.0f},
  };
  for (const auto& [v, db] : cases) {
    const float got = LinearToDecibels(v);
    EXPECT_TRUE(std::isfinite(got)) << v;
    EXPECT_NEAR(got, db, 1e-4f) << v;
  }
  EXPECT_FLOAT_EQ(DecibelsToAmplitude(0.0f), 1.0f);
  // Amplitude uses 20 dB per decade, not the slider's 30, so the two functions are not inverses:
  // slider 0.1 gives -30 dB, an amplitude of about 0.032.
  EXPECT_NEAR(DecibelsToAmplitude(-20.0f), 0.1f, 1e-6f);
  EXPECT_EQ(DecibelsToAmplitude(kMixerMinimumDb), 0.0f) << "the minimum is silence";
  EXPECT_EQ(DecibelsToAmplitude(-inf), 0.0f);
}

class MixerTest : public AudioTest {};

TEST_F(MixerTest, ExposedParametersSetTheirGroupsGainClampedToTheMixerRange) {
  AudioMixer& mixer = AudioMixer::main();
  float db = 1.0f;
  EXPECT_FALSE(mixer.SetFloat("MusicVol", -10.0f)) << "not exposed yet";
  EXPECT_FALSE(mixer.GetFloat("MusicVol", db));
  mixer.ExposeGroupVolume("MusicVol", "Music");
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<float, float>> cases = {
      {-10.0f, -10.0f},       {-inf, kMixerMinimumDb},          {-500.0f, kMixerMinimumDb},
      {inf, kMixerMaximumDb}, {std::nanf(""), kMixerMinimumDb}, {0.0f, 0.0f}};
  for (const auto& [set, stored] : cases) {
    EXPECT_TRUE(mixer.SetFloat("MusicVol", set));
    ASSERT_TRUE(mixer.GetFloat("MusicVol", db));
    EXPECT_FLOAT_EQ(db, stored) << set;
    EXPECT_FLOAT_EQ(recorder().GroupGain("Music"), stored) << "the back end hears the same gain";
  }
  EXPECT_FLOAT_EQ(mixer.GroupGain("SFX"), 0.0f) << "other groups are untouched";
  // Leaves the group at the minimum, so the 0 dB read after ClearFloat can only come from the
  // clearing.
  mixer.SetFloat("MusicVol", LinearToDecibels(0.0f));
  EXPECT_TRUE(mixer.ClearFloat("MusicVol"));
  EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 0.0f);
  mixer.Reset();
  EXPECT_FALSE(mixer.SetFloat("MusicVol", -10.0f)) << "a reset mixer exposes nothing";
}

}  // namespace
}  // namespace rk::testing
