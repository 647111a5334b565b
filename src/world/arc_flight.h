#pragma once
// Arc flight: a transform moved towards a target point along an upward arc, given by a height curve times
// a height, over a duration of (distance at the start / speed) seconds of game time.
//
// Each frame while T <= 1: T += frame time / duration; h = curve(T); the position becomes
// P + clamp(T, 0, 1) x (target's current position + h x height x up - P). With ArcStart::Current, P is the
// transform's position in that frame, so the motion eases in towards a moving target; with ArcStart::Fixed
// P is the position held when the flight began. The routine then waits one frame; it returns after the
// frame in which T passed 1 (a target at zero distance lands in the first frame and returns in the next).
// It returns early, without landing, when the transform or the target is destroyed.
#include "platform/anim/hop_curve.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace rk {

enum class ArcStart { Current, Fixed };

Routine ArcFlight(Ref<GameObject> trans, Ref<GameObject> moveto, float speed, HopCurve curve, float height,
                  ArcStart start);

}  // namespace rk
