/*
 * Turns a vehicle's speed into a source's pitch and volume by writing the source's public fields.
 * The last speed is kept, so a SetSpeed made before the source is known takes effect when Start
 * has found one.
 */
#include "platform/audio/engine_tone.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {

void EngineTone::Start() {
  if (!source.get()) source = GetComponent<AudioSource>();
  SetSpeed(speed_);
}

void EngineTone::SetSpeed(float speed) {
  speed_ = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
  AudioSource* s = source.get();
  if (!s) return;
  // A top speed near zero cannot be divided by and counts as already reached.
  const float k = topSpeed > 1e-4f ? std::clamp(speed_ / topSpeed, 0.0f, 1.0f) : 1.0f;
  // A square-root curve: the note climbs quickly off the line and settles towards the top.
  const float e = std::sqrt(k);
  // With the defaults, speed 1.75 of 7 gives k 0.25 and e 0.5: pitch 1.1, volume 0.335.
  s->pitch = idlePitch + (topPitch - idlePitch) * e;
  s->volume = idleVolume + (topVolume - idleVolume) * e;
}

RK_REGISTER(EngineTone) {
  r.field("topSpeed", &EngineTone::topSpeed);
  r.field("idlePitch", &EngineTone::idlePitch);
  r.field("topPitch", &EngineTone::topPitch);
  r.field("idleVolume", &EngineTone::idleVolume);
  r.field("topVolume", &EngineTone::topVolume);
  r.property("speed", [](const EngineTone& t) { return t.speed(); });
  r.op("SetSpeed", &EngineTone::SetSpeed);
}

}  // namespace rk
