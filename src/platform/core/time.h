#pragma once
// Game time (scaled; stops while the time scale is 0), real time (unscaled) and the frame counter.
// The engine writes these once a frame; game code reads them.
#include <cstdint>

namespace rk {

struct Time {
  static inline float time = 0.0f;          // seconds of game time since start
  static inline float deltaTime = 0.0f;     // game seconds of this frame (the fixed step inside FixedUpdate)
  static inline float unscaledTime = 0.0f;  // seconds of real time since start
  static inline float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  static inline float realtimeSinceStartup = 0.0f;
  static inline float timeScale = 1.0f;        // 0 pauses game time only
  static inline float fixedDeltaTime = 0.02f;  // seconds of game time per physics step
  static inline float fixedTime = 0.0f;
  // How far game time has run past the last physics step, in steps (0..1): drawing interpolates
  // physics poses by it.
  static inline float fixedStepFraction = 0.0f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest game step a single frame may take
  static inline uint64_t frameCount = 0;
  // Accumulated in double so long runs keep their precision.
  static inline double timeAsDouble = 0.0;
  static inline double realtimeAsDouble = 0.0;

  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = fixedTime = 0.0f;
    fixedStepFraction = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    timeAsDouble = realtimeAsDouble = 0.0;
  }
};

}  // namespace rk
