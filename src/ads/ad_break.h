#pragma once
// The ad break before a full-screen ad: the ad service's loading overlay on, 2 s of real time, the
// full-screen ad of slot 1 or 2, 2 s of real time, overlay off. Only when the ad service exists and is
// online; otherwise it ends at once. Await it from a routine of the panel or manager that runs it:
//
//   co_await AdBreak(2);
//
// The break belongs to its owner: if the owner is deactivated or destroyed mid-break (a scene change),
// the break ends there and the overlay goes with it, so it never covers a later scene.
#include "platform/core/routine.h"

namespace rk {

inline constexpr float kAdBreakSeconds = 2.0f;  // real time, each side of the ad: runs on a paused game

Routine AdBreak(int slot);

}  // namespace rk
