/*
 * Advances a spring by one frame, using a polynomial in place of the exponential decay.
 */
#include "presentation/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace rk {

float DeltaAngle(float a, float b) {
  // fmod keeps the sign of b - a, so the remainder is lifted above 0 and then folded: 350 to 10
  // gives -340, then 20; 10 to 350 gives 340, then -20.
  float d = std::fmod(b - a, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
  // The negated test also catches a NaN dt.
  if (!(dt > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is 0 or negative.
  const float t = std::max(1e-4f, smoothTime);
  const float omega = 2.0f / t;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - goal;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Never past the goal: land on it and stop.
  if ((goal - current > 0.0f) == (out > goal)) {
    out = goal;
    velocity = 0.0f;
  }
  return out;
}

float SmoothDampAngle(float current, float goal, float& velocity, float smoothTime, float dt) {
  // The goal is rebased next to `current`: from 350 to 10 it becomes 370, so the result may pass
  // 360.
  return SmoothDamp(current, current + DeltaAngle(current, goal), velocity, smoothTime, dt);
}

}  // namespace rk
