#pragma once
// The states of an animator: how long a pass lasts, what follows it, the events at times within it, the
// transitions that leave it, and optional keyframed tracks that move child transforms.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace rk {

// Calls `operation` on every component of the animator's object that has it (with `argument` when the
// operation takes one), once per pass through `time` (seconds from the start of the state).
struct AnimationEvent {
  float time = 0.0f;  // seconds into the state; past the end fires at the end
  std::string operation;
  Value argument;  // nothing, or an int, float or string
};

// Leaves the state for `target` when the bool parameter equals `value` (Bool), or when the trigger is set
// (Trigger; the transition consumes it). With `at_end` it is only taken once a pass has ended.
struct AnimatorTransition {
  enum class Kind { Bool, Trigger };
  Kind kind = Kind::Trigger;
  std::string parameter;
  bool value = true;
  std::string target;
  bool at_end = false;
};

// One keyframe of a track: the value at `time` seconds into the state.
struct Keyframe {
  float time = 0.0f;
  glm::vec3 value{0.0f};
};

// A local position, rotation (Euler degrees) or scale of the transform at `path` below the animator's own
// ("" is the animator's own transform), interpolated linearly between keyframes sorted by time.
struct AnimationTrack {
  enum class Property { Position, Rotation, Scale };
  std::string path;
  Property property = Property::Position;
  std::vector<Keyframe> keys;
};

struct AnimatorState {
  std::string name;
  float duration = 1.0f;  // seconds of one pass at speed 1
  bool loop = false;
  float speed = 1.0f;  // multiplies the animator's speed; 0 holds the state
  std::string next;    // follow-on state when a pass of a non-looping state ends ("" stays at the end)
  std::vector<AnimationEvent> events;  // kept sorted by time
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationTrack> tracks;

  // Set-up in the scene builder, chainable.
  AnimatorState& Loop(bool on = true);
  AnimatorState& Then(std::string_view state);
  AnimatorState& Speed(float s);
  AnimatorState& Event(float time, std::string_view operation, Value argument = {});
  AnimatorState& WhenBool(std::string_view parameter, bool value, std::string_view target,
                          bool at_end = false);
  AnimatorState& OnTrigger(std::string_view trigger, std::string_view target, bool at_end = false);
  AnimatorState& Track(std::string_view path, AnimationTrack::Property property, std::vector<Keyframe> keys);
};

}  // namespace rk
