#pragma once
// Critically damped smoothing of a value towards a goal (a spring that never overshoots), and the same for
// angles in degrees along the shorter way round. `velocity` is the caller's state between frames.
namespace rk {

// Signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// The value after `dt` seconds of easing from `current` towards `goal`, reaching it in about `smoothTime`
// seconds. A frame without time (dt <= 0, a paused game) leaves both the value and the velocity as they are.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt);
float SmoothDampAngle(float current, float goal, float& velocity, float smoothTime, float dt);

}  // namespace rk
