/*
 * Fills in a state through chainable calls that each return the state itself. Events and the keys
 * of a track are sorted by time, ready for firing and sampling, while transitions stay in the
 * order of the calls, which is the order in which the animator tries them. Names of states are
 * stored as text and looked up only when needed, so a state may refer to one added later.
 */
#include "platform/anim/animator_state.h"

#include <algorithm>
#include <utility>

namespace rk {

AnimatorState& AnimatorState::Loop(bool on) {
  loop = on;
  return *this;
}

AnimatorState& AnimatorState::Then(std::string_view state) {
  next = std::string(state);
  return *this;
}

AnimatorState& AnimatorState::Speed(float s) {
  speed = s;
  return *this;
}

AnimatorState& AnimatorState::Event(float time, std::string_view operation, Value argument) {
  AnimationEvent e{time, std::string(operation), std::move(argument)};
  // Stable: events at the same time fire in the order they were added.
  const auto at = std::upper_bound(events.begin(), events.end(), time,
                                   [](float t, const AnimationEvent& other) { return t < other.time; });
  events.insert(at, std::move(e));
  return *this;
}

AnimatorState& AnimatorState::WhenBool(std::string_view parameter, bool value, std::string_view target,
                                       bool at_end) {
  transitions.push_back(
      {AnimatorTransition::Kind::Bool, std::string(parameter), value, std::string(target), at_end});
  return *this;
}

AnimatorState& AnimatorState::OnTrigger(std::string_view trigger, std::string_view target, bool at_end) {
  // The value true is only a filler: for a trigger the animator checks whether it is set and
  // ignores this field.
  transitions.push_back(
      {AnimatorTransition::Kind::Trigger, std::string(trigger), true, std::string(target), at_end});
  return *this;
}

AnimatorState& AnimatorState::Track(std::string_view path, AnimationTrack::Property property,
                                    std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back({std::string(path), property, std::move(keys)});
  return *this;
}

}  // namespace rk
