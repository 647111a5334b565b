#pragma once
// The sound of an engine that follows its vehicle's speed: the pitch and volume of a looping source rise
// from idle at speed 0 to their top at `topSpeed` (the lane runner gives it the run speed, the career
// vehicle its own speed). Whatever loop the source plays (a rickshaw, a truck, a tank) follows alike.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rk {

class AudioSource;

class EngineTone : public Component {
 public:
  Ref<AudioSource> source;   // the engine's loop; the first AudioSource of this object when empty
  float topSpeed = 7.0f;     // in the unit of the speeds given to SetSpeed; the tone's top is reached here
  float idlePitch = 0.75f;   // playback rate at rest
  float topPitch = 1.45f;    // playback rate at topSpeed and above
  float idleVolume = 0.22f;  // 0..1 at rest
  float topVolume = 0.45f;   // 0..1 at topSpeed and above

  // The vehicle's speed now (negative counts as its size; 0 = idle).
  void SetSpeed(float speed);
  float speed() const { return speed_; }

  void Start() override;

 private:
  float speed_ = 0.0f;
};

}  // namespace rk
