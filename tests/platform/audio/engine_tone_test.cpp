/*
 * Puts an EngineTone beside an AudioSource on one object, feeds it speeds and reads back the pitch
 * and volume it sets on the source. One engine frame must run first so the tone can find its
 * source; from then on SetSpeed acts at once, with no further frame.
 */
#include "platform/audio/engine_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rk {
namespace {

TEST(EngineToneTest, PitchAndVolumeClimbFromIdleToTheTopWithSpeed) {
  log::set_quiet(true);
  Engine engine;
  GameObject* car = engine.CreateObject("car");
  AudioSource* loop = car->AddComponent<AudioSource>();
  EngineTone* tone = car->AddComponent<EngineTone>();
  engine.Frame(1.0 / 60.0);  // Start finds the source
  ASSERT_EQ(tone->source.get(), loop);

  struct Case {
    float speed, pitch, volume;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c :
       {Case{0.0f, tone->idlePitch, tone->idleVolume}, Case{7.0f, tone->topPitch, tone->topVolume},
        Case{20.0f, tone->topPitch, tone->topVolume}, Case{-7.0f, tone->topPitch, tone->topVolume},
        Case{nan, tone->idlePitch, tone->idleVolume}}) {
    tone->SetSpeed(c.speed);
    EXPECT_FLOAT_EQ(loop->pitch, c.pitch) << c.speed;
    EXPECT_FLOAT_EQ(loop->volume, c.volume) << c.speed;
  }
  // Steps of 0.5 are exact in binary, so v reaches 7.0 itself: 14 strictly rising steps, with no
  // flat stretch allowed before the top.
  float last_pitch = 0.0f, last_volume = 0.0f;
  for (float v = 0.5f; v <= 7.0f; v += 0.5f) {
    tone->SetSpeed(v);
    EXPECT_GT(loop->pitch, last_pitch) << v;
    EXPECT_GT(loop->volume, last_volume) << v;
    last_pitch = loop->pitch;
    last_volume = loop->volume;
  }
}

}  // namespace
}  // namespace rk
