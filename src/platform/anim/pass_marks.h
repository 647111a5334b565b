#pragma once
// The rule by which timed marks (animation events, timeline signals) fire: once per pass through their time.
//
// A pass runs from 0 to its duration. A frame moves the time of the pass from t0 to t1 (t0 < t1 <= duration).
// A mark at m fires when t0 <= m < t1, and a mark at the very end (m == duration) fires on the step that ends
// the pass. So a mark fires once however the frames fall: a long frame that jumps over it still fires it, a
// frame that lands on it fires it on the next step (not twice), and a frame that does not move fires nothing.
namespace rk {

inline bool MarkCrossed(double t0, double t1, double mark, bool step_ends_pass) {
  if (mark < t0) return false;
  return mark < t1 || (step_ends_pass && mark <= t1);
}

// Clamps a mark into [0, duration]: a mark past the end fires at the end.
inline double ClampMark(double mark, double duration) {
  if (mark < 0.0) return 0.0;
  return mark > duration ? duration : mark;
}

}  // namespace rk
